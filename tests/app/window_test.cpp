// The desktop program driven as a user would: through its widgets, on the offscreen platform.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QChartView>
#include <QLineSeries>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QValueAxis>
#include <gtest/gtest.h>

#include "app/UnitMat.h"
#include "app/application.h"
#include "app/combination_table.h"
#include "app/grid_table_model.h"
#include "app/section_view.h"
#include "app/surface_view.h"
#include "io/combinations_csv.h"
#include "io/project_file.h"
#include "io/sha256.h"
#include "app/unitcontrol.h"
#include "app/unitprincipal.h"
#include "support.h"
#include "tabs/result_planes.h"

namespace flexiscan::app {
namespace {

const QColor kGrey(128, 128, 128);

class Window : public ::testing::Test {
 protected:
  Window() {
    auto record = [this](QWidget*, const QString& text) { errors.push_back(text.toStdString()); };
    program.FrmMainFrm->SetErrorReporter(record);
    program.Materiais->SetErrorReporter(record);
    program.FrmConfig->SetErrorReporter(record);
    for (auto* dialog : program.FrmMainFrm->findChildren<QFileDialog*>()) {
      dialog->setOption(QFileDialog::DontUseNativeDialog);
    }
    program.FrmMainFrm->show();
  }

  template <typename T>
  T* Find(const char* name, QWidget* in = nullptr) {
    T* widget = (in ? in : program.FrmMainFrm.get())->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QString Text(const char* edit) { return Find<QLineEdit>(edit)->text(); }
  void Type(const char* edit, const QString& text) { Find<QLineEdit>(edit)->setText(text); }
  void Click(const char* button, QWidget* in = nullptr) {
    QTest::mouseClick(Find<QPushButton>(button, in), Qt::LeftButton);
    WaitForAnalysis();
  }
  // An analysis runs on its worker: the window takes its results when the event loop runs.
  void WaitForAnalysis() {
    while (program.FrmMainFrm->AnalysisRunning())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  QAbstractItemModel* Table(const char* name) { return Find<QTableView>(name)->model(); }
  QString Cell(const char* table, int row, int column) {
    return Table(table)->index(row, column).data().toString();
  }
  QVariant CellColour(const char* table) {
    return Table(table)->index(0, 0).data(Qt::ForegroundRole);
  }
  QString RowNumber(const char* table, int row) {
    return Table(table)->headerData(row, Qt::Vertical).toString();
  }

  // Acts on the next modal dialog as soon as it is shown; the action closes it.
  static void WhenDialogOpens(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
  }

  // The "Verificação" tab shown, its table filled with `rows` pasted as a spreadsheet copies them.
  QTableView* CombinationTable(const QString& rows = {}) {
    Find<QTabWidget>("PageControl1")->setCurrentIndex(4);
    auto* view = Find<QTableView>("PlanCombinacoes");
    if (!rows.isEmpty()) {
      view->setFocus();
      QApplication::clipboard()->setText(rows);
      QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    }
    return view;
  }
  // A file dialog shown again keeps the focus in its name field, where selectFile does not write.
  static void Choose(QFileDialog* dialog, const std::filesystem::path& file) {
    if (QWidget* focused = dialog->focusWidget()) focused->clearFocus();
    dialog->selectFile(QString::fromStdString(file.string()));
  }
  // The vertices of the section's outline in the drawing, once the tables have rested.
  long DrawnVertices() {
    // The drawing reads the tables once typing pauses; a loaded machine may take its time.
    auto* pause = program.FrmMainFrm->findChild<QTimer*>("SectionTimer");
    if (!pause) return 0;
    EXPECT_TRUE(QTest::qWaitFor([pause] { return !pause->isActive(); }, 10000));
    auto* drawing = Find<SectionView>("SectionView");
    drawing->repaint();
    const std::string svg = drawing->Svg();
    const size_t outline = svg.find("points=\"", svg.find("<polygon class=\"section\""));
    if (outline == std::string::npos) return 0;
    const std::string points = svg.substr(outline + 8, svg.find('"', outline + 8) - outline - 8);
    return std::count(points.begin(), points.end(), ' ') + 1;
  }

  // Errors of typed cells are shown once their editor has closed, from a zero timer: the event
  // loop runs until it has fired, however busy the machine.
  void ShowPendingErrors() {
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    while (!fired) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
  }

  std::filesystem::path TemporaryDirectory() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("flexiscan_gui_" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(dir);
    return dir;
  }

  // Each test starts from the settings of a first start-up, kept in the test location.
  struct FreshSettings {
    FreshSettings() { QSettings("Flexiscan", "Flexiscan").clear(); }
  } fresh_settings;
  Application program;
  std::vector<std::string> errors;
};

// Start-up section (20 × 40 cm, 4 cm² of steel): a small moment at N = 0 passes, and 5000 kN is
// beyond the section's squash load (20·40·0.85·fcd + 4·fyd, under 2000 kN).
const QString kOkAndFailing = "ok\tELU\t0\t1000\t0\nfora\tELU\t5000\t0\t0\n";

TEST_F(Window, StartsWithTheDefaultSectionOnTheEluTab) {
  EXPECT_EQ(program.FrmMainFrm->windowTitle(), "Flexão Oblíqua Composta - Flexiscan");
  EXPECT_EQ(program.FrmMainFrm->size(), QSize(1182, 713));

  EXPECT_EQ(Table("PlanPolyg")->rowCount(), 4);
  EXPECT_EQ(Table("PlanPolyg")->headerData(1, Qt::Horizontal).toString(), "Y (cm)");
  EXPECT_EQ(Cell("PlanPolyg", 0, 0), "-10");
  EXPECT_EQ(Cell("PlanPolyg", 3, 1), "20");
  EXPECT_EQ(RowNumber("PlanPolyg", 3), "4");
  EXPECT_EQ(Table("PlanArmPas")->headerData(2, Qt::Horizontal).toString(), "As (cm²)");
  EXPECT_EQ(Cell("PlanArmPas", 1, 0), "7");
  EXPECT_EQ(Table("PlanArmAtiv")->rowCount(), 2);
  EXPECT_EQ(Table("PlanArmAtiv")->headerData(4, Qt::Horizontal).toString(), "Φ (mm)");
  EXPECT_EQ(Cell("PlanArmAtiv", 1, 3), "5");

  EXPECT_TRUE(Find<QTableView>("PlanArmPas")->isEnabled());
  EXPECT_EQ(CellColour("PlanArmPas").value<QColor>(), QColor(Qt::black));
  EXPECT_FALSE(Find<QTableView>("PlanArmAtiv")->isEnabled());
  EXPECT_FALSE(Find<QSpinBox>("SpnEdtArmAtiv")->isEnabled());
  EXPECT_EQ(CellColour("PlanArmAtiv").value<QColor>(), kGrey);

  const struct {
    const char* spin;
    int minimum, maximum, value;
  } spins[] = {{"SpnPolyg", 3, 1234312, 4}, {"SpnEdtArmPas", 1, 1000, 4}, {"SpnEdtArmAtiv", 1, 1000, 2}};
  for (const auto& s : spins) {
    SCOPED_TRACE(s.spin);
    auto* spin = Find<QSpinBox>(s.spin);
    EXPECT_EQ(spin->minimum(), s.minimum);
    EXPECT_EQ(spin->maximum(), s.maximum);
    EXPECT_EQ(spin->value(), s.value);
  }

  auto* tabs = Find<QTabWidget>("PageControl1");
  ASSERT_EQ(tabs->count(), 5);
  EXPECT_EQ(tabs->currentIndex(), 0);
  const char* titles[] = {"ELU", "Momento-Curvatura", "Verificar Solic. ELS",
                          "Calcular Solicitacoes", "Verificação"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tabs->tabText(i), titles[i]);
  EXPECT_EQ(Find<QLabel>("LabelStatusELU")->text(), "Status: Ocioso");
  EXPECT_EQ(Text("EdtELUNd"), "0");
  EXPECT_FALSE(Find<QLineEdit>("EdtNmax")->isEnabled());

  const char* panels[] = {"fck = 30 MPa", "fcd = 2.1429 kN/cm²", "n = 2",
                          "Deformações c2 e cu = 2 e 3.5", "fyk = 500 MPa", "fyd = 43.478 kN/cm²",
                          "Es = 21000 kN/cm²", "Deformação Limite do Aço = 2.0704"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(Find<QLabel>(QString("StatusBar1Panel%1").arg(i).toUtf8())->text(), panels[i]);
  }

  QStringList file_menu;
  // The specified texts, with a mnemonic for Alt: Alt+A opens "Arquivo".
  EXPECT_EQ(Find<QMenu>("MenuArquivo")->title(), "&Arquivo");
  for (QAction* action : Find<QMenu>("MenuArquivo")->actions())
    file_menu << action->text().remove('&');
  EXPECT_EQ(file_menu, QStringList({"Novo", "Nova seção padrão...", "Abrir...", "Salvar",
                                    "Salvar Como...",
                                    "Projetos recentes", "Relatório PDF...", "", "Materiais",
                                    "Configurar", "", "Sair"}));
  EXPECT_FALSE(Find<QMenu>("MenuRecentes")->isEnabled());
  EXPECT_EQ(Find<QFileDialog>("DlgSave")->windowTitle(), "Salvar arquivo como...");
  EXPECT_EQ(Find<QFileDialog>("DlgOpen")->windowTitle(), "Abrir arquivo...");
}

TEST_F(Window, CheckBoxesSwitchTheReinforcementBlocks) {
  auto* passive = Find<QCheckBox>("CheckBoxArmadPasiv");
  passive->click();
  EXPECT_FALSE(program.model.UsaArmPas);
  EXPECT_EQ(program.model.RupturaArmPas, 0);
  EXPECT_FALSE(Find<QTableView>("PlanArmPas")->isEnabled());
  EXPECT_FALSE(Find<QLabel>("LabelArmPas")->isEnabled());
  EXPECT_EQ(CellColour("PlanArmPas").value<QColor>(), kGrey);
  EXPECT_EQ(Cell("PlanArmPas", 0, 0), "-7");  // the bars are kept

  passive->click();
  EXPECT_TRUE(program.model.UsaArmPas);
  EXPECT_EQ(program.model.RupturaArmPas, 1);  // from RupturaTracao
  EXPECT_EQ(CellColour("PlanArmPas").value<QColor>(), QColor(Qt::black));

  Find<QCheckBox>("CheckBoxArmadAtiv")->click();
  EXPECT_TRUE(program.model.UsaArmAtiv);
  EXPECT_TRUE(Find<QTableView>("PlanArmAtiv")->isEnabled());
  EXPECT_TRUE(Find<QSpinBox>("SpnEdtArmAtiv")->isEnabled());
  EXPECT_EQ(CellColour("PlanArmAtiv").value<QColor>(), QColor(Qt::black));
}

TEST_F(Window, SpinEditsResizeAndRenumberTheTables) {
  Find<QSpinBox>("SpnPolyg")->setValue(6);
  EXPECT_EQ(Table("PlanPolyg")->rowCount(), 6);
  EXPECT_EQ(RowNumber("PlanPolyg", 4), "5");
  EXPECT_EQ(RowNumber("PlanPolyg", 5), "6");
  EXPECT_EQ(Cell("PlanPolyg", 5, 0), "");
  EXPECT_EQ(Cell("PlanPolyg", 3, 0), "-10");

  Find<QCheckBox>("CheckBoxArmadAtiv")->click();
  auto* tendons = Find<QSpinBox>("SpnEdtArmAtiv");
  tendons->setValue(1);
  tendons->setValue(3);
  EXPECT_EQ(Table("PlanArmAtiv")->rowCount(), 3);
  for (int row : {1, 2}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Cell("PlanArmAtiv", row, 0), "");
    EXPECT_EQ(Cell("PlanArmAtiv", row, 4), "0");
    EXPECT_EQ(RowNumber("PlanArmAtiv", row), QString::number(row + 1));
  }
}

TEST_F(Window, PolygonTableTakesItsLargestSize) {
  Find<QSpinBox>("SpnPolyg")->setValue(kMaxVertices);
  QApplication::processEvents();
  EXPECT_EQ(Table("PlanPolyg")->rowCount(), kMaxVertices);
  EXPECT_EQ(RowNumber("PlanPolyg", kMaxVertices - 1), "1234312");
  Find<QSpinBox>("SpnPolyg")->setValue(4);
  EXPECT_EQ(Table("PlanPolyg")->rowCount(), 4);
  EXPECT_EQ(Cell("PlanPolyg", 3, 1), "20");
}

TEST_F(Window, PastingABlockLongerThanTheTableRaisesItsSpinEdit) {
  auto* view = Find<QTableView>("PlanPolyg");
  view->setFocus();
  view->setCurrentIndex(view->model()->index(3, 0));
  QApplication::clipboard()->setText("-12\t20\r\n-12\t0\r\n-10\t-5\r\n");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Find<QSpinBox>("SpnPolyg")->value(), 6);
  EXPECT_EQ(program.form.SpnPolyg, 6);
  EXPECT_EQ(Cell("PlanPolyg", 3, 0), "-12");
  EXPECT_EQ(Cell("PlanPolyg", 4, 1), "0");
  EXPECT_EQ(Cell("PlanPolyg", 5, 1), "-5");
  EXPECT_EQ(RowNumber("PlanPolyg", 5), "6");
  EXPECT_EQ(Cell("PlanPolyg", 2, 0), "10");  // rows above the current one are untouched
}

TEST_F(Window, CtrlTabSwitchesTheAnalysisTabsFromAnyWidget) {
  auto* tabs = Find<QTabWidget>("PageControl1");
  QWidget* window = program.FrmMainFrm.get();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  Find<QTableView>("PlanArmPas")->setFocus();
  // Through the window system, as typed keys arrive, so that shortcuts see them.
  QTest::keyClick(window->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(tabs->currentIndex(), 1);
  Find<QLineEdit>("EdtELUNd")->setFocus();
  QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(tabs->currentIndex(), 4);
}

TEST_F(Window, StrainStateClickWritesTheResultLine) {
  Type("EdtProcEps1", "-10");
  Type("EdtProcEps2", "3.5");
  Type("EdtProcAlfa", "0");
  Click("ButCalcular");
  EXPECT_EQ(Text("EdtProcEps1"), "3.5");
  EXPECT_EQ(Text("EdtProcEps2"), "-10");
  EXPECT_EQ(Text("EdtProcAlfa"), "180");
  EXPECT_EQ(Text("EdtProcResult"),
            "Força=305.82; Mxx = -7753.7; Myy = 0; Angulo do Vetor Momento =180");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Window, AConversionErrorIsShownAndTheWindowKeepsWorking) {
  Type("EdtProcEps1", "3,5x");
  Click("ButCalcular");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("3,5x"), std::string::npos);
  EXPECT_EQ(Text("EdtProcResult"), "");

  Type("EdtProcEps1", "3.5");
  Type("EdtProcEps2", "-10");
  Type("EdtProcAlfa", "30");
  Click("ButCalcular");
  EXPECT_EQ(Text("EdtProcResult"),
            "Força=148.495; Mxx = 5328.82; Myy = 942.993; Angulo do Vetor Momento =10.0352");
}

TEST_F(Window, AnAnalysisStoppedByAnErrorDoesNotStayBusy) {
  // As if an earlier step had announced the run before the bad field was read.
  program.form.LabelStatusELU = "Status: Calculando... Aguarde";
  program.form.LabelStatusELS = "Status: Calculando... Aguarde";
  Type("EdtELUNd", "dez");
  Type("EdtMomCurvNd", "dez");
  Click("ButRodaCalc");
  Click("ButGoMomCurv");
  EXPECT_NE(Find<QLabel>("LabelStatusELU")->text(), "Status: Calculando... Aguarde");
  EXPECT_NE(Find<QLabel>("LabelStatusELS")->text(), "Status: Calculando... Aguarde");
}

// A long sweep runs while the window stays responsive; "Cancelar" ends it, keeping what it
// found, and the inputs come back.
TEST_F(Window, ALongAnalysisCanBeCancelled) {
  program.model.Alfa = 0.001;  // 360 001 angles
  QTest::mouseClick(Find<QPushButton>("ButRodaCalc"), Qt::LeftButton);
  ASSERT_TRUE(program.FrmMainFrm->AnalysisRunning());
  EXPECT_FALSE(Find<QPushButton>("ButRodaCalc")->isEnabled());
  auto* cancel = Find<QPushButton>("ButCancelar");
  EXPECT_TRUE(cancel->isVisible());
  QTest::mouseClick(cancel, Qt::LeftButton);
  WaitForAnalysis();
  EXPECT_EQ(Find<QLabel>("LabelStatusELU")->text(), "Status: Cancelado");
  EXPECT_LT(program.form.MemoELU.size(), 360001u);
  EXPECT_TRUE(Find<QPushButton>("ButRodaCalc")->isEnabled());
  EXPECT_FALSE(cancel->isVisible());
  EXPECT_TRUE(errors.empty());
}

// The title names the project and marks unsaved changes; saving clears the mark, and "Novo"
// brings back the start-up section after asking.
TEST_F(Window, TitleShowsTheProjectAndItsUnsavedChanges) {
  auto* window = program.FrmMainFrm.get();
  EXPECT_FALSE(window->ProjectModified());
  Table("PlanPolyg")->setData(Table("PlanPolyg")->index(0, 0), "-12");
  EXPECT_TRUE(window->ProjectModified());
  EXPECT_EQ(window->windowTitle(), "Sem título* - Flexão Oblíqua Composta - Flexiscan");

  const auto folder = TemporaryDirectory();
  const QString path = QString::fromStdString((folder / "pilar.txt").string());
  WhenDialogOpens([&](QWidget* dialog) {
    auto* save = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(save, nullptr);
    save->selectFile(path);
    static_cast<QDialog*>(save)->accept();
  });
  Find<QAction>("MenuItemSave")->trigger();  // no file yet: asks where
  EXPECT_FALSE(window->ProjectModified());
  EXPECT_EQ(window->windowTitle(), "pilar.txt - Flexão Oblíqua Composta - Flexiscan");
  EXPECT_TRUE(std::filesystem::exists(path.toStdString()));

  Table("PlanPolyg")->setData(Table("PlanPolyg")->index(0, 0), "-14");
  EXPECT_EQ(window->windowTitle(), "pilar.txt* - Flexão Oblíqua Composta - Flexiscan");
  WhenDialogOpens([](QWidget* dialog) {
    auto* ask = qobject_cast<QMessageBox*>(dialog);
    ASSERT_NE(ask, nullptr);
    ask->button(QMessageBox::Discard)->click();
  });
  Find<QAction>("MenuItemNew")->trigger();
  EXPECT_EQ(Cell("PlanPolyg", 0, 0), "-10");
  EXPECT_FALSE(window->ProjectModified());
  EXPECT_EQ(window->windowTitle(), "Flexão Oblíqua Composta - Flexiscan");
  EXPECT_TRUE(errors.empty());

  // The saved project is the first of the recent ones, and opens from there.
  QList<QAction*> recent = Find<QMenu>("MenuRecentes")->actions();
  ASSERT_EQ(recent.size(), 1);
  EXPECT_EQ(recent[0]->text(), "&1 pilar.txt");
  recent[0]->trigger();
  EXPECT_EQ(Cell("PlanPolyg", 0, 0), "-12");
  EXPECT_EQ(window->windowTitle(), "pilar.txt - Flexão Oblíqua Composta - Flexiscan");
  // One that is gone says so and leaves the list.
  std::filesystem::remove_all(folder);
  Find<QMenu>("MenuRecentes")->actions()[0]->trigger();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("não existe mais"), std::string::npos) << errors[0];
  EXPECT_TRUE(Find<QMenu>("MenuRecentes")->actions().isEmpty());
}

// Every table edit is one step to undo: a typed cell, a pasted block with the rows it added,
// a cleared selection.
TEST_F(Window, TableEditsAreUndoneAndRedoneOneStepAtATime) {
  auto* undo = Find<QAction>("MenuItemDesfazer");
  auto* redo = Find<QAction>("MenuItemRefazer");
  EXPECT_FALSE(undo->isEnabled());
  auto* bars = Find<QTableView>("PlanArmPas");
  bars->model()->setData(bars->model()->index(0, 2), "2.5");
  bars->setFocus();
  bars->setCurrentIndex(bars->model()->index(3, 0));
  QApplication::clipboard()->setText("1\t2\t3\n4\t5\t6\n7\t8\t9\n");
  QTest::keyClick(bars, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Find<QSpinBox>("SpnEdtArmPas")->value(), 6);
  bars->selectionModel()->select(
      QItemSelection(bars->model()->index(0, 0), bars->model()->index(1, 1)),
      QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(bars, Qt::Key_Delete);
  EXPECT_EQ(Cell("PlanArmPas", 1, 1), "");

  undo->trigger();  // the cleared cells
  EXPECT_EQ(Cell("PlanArmPas", 0, 0), "-7");
  EXPECT_EQ(Cell("PlanArmPas", 1, 1), "-17");
  undo->trigger();  // the paste, and the rows it added
  EXPECT_EQ(Find<QSpinBox>("SpnEdtArmPas")->value(), 4);
  EXPECT_EQ(Table("PlanArmPas")->rowCount(), 4);
  EXPECT_EQ(Cell("PlanArmPas", 3, 0), "-7");
  EXPECT_EQ(Cell("PlanArmPas", 0, 2), "2.5");
  undo->trigger();  // the typed cell
  EXPECT_EQ(Cell("PlanArmPas", 0, 2), "1");
  EXPECT_FALSE(undo->isEnabled());

  redo->trigger();
  redo->trigger();
  EXPECT_EQ(Table("PlanArmPas")->rowCount(), 6);
  EXPECT_EQ(Cell("PlanArmPas", 5, 2), "9");
  EXPECT_EQ(Cell("PlanArmPas", 0, 2), "2.5");
  EXPECT_TRUE(redo->isEnabled());
  // Another project leaves nothing to undo.
  WhenDialogOpens([](QWidget* dialog) {
    qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Discard)->click();
  });
  Find<QAction>("MenuItemNew")->trigger();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  EXPECT_TRUE(errors.empty());
}

// The drawing of the section shows the plane of the result selected in the tab in front, and
// follows the tables once typing pauses.
TEST_F(Window, TheSectionDrawingFollowsTheSelectedResult) {
  auto* drawing = Find<SectionView>("SectionView");
  Click("ButRodaCalc");
  auto* memo = Find<QPlainTextEdit>("MemoELU");
  QTextCursor cursor = memo->textCursor();
  cursor.movePosition(QTextCursor::Start);
  cursor.movePosition(QTextCursor::Down);  // Angulo=3
  memo->setTextCursor(cursor);
  ASSERT_TRUE(drawing->Plane().has_value());
  EXPECT_EQ(drawing->Plane()->Angulo, 3);
  SectionModel model = program.model;
  MainForm form = program.form;
  const UltimateTabRun again = flexiscan::ButGoELU(model, form, form, form, {});
  ASSERT_GT(again.points.size(), 1u);
  EXPECT_EQ(drawing->Plane()->Eps1, again.points[1].Eps1);
  // The plane comes from the run's record: the memo's wording plays no part.
  program.form.MemoELU.assign(program.form.MemoELU.size(), "texto reescrito");
  program.FrmMainFrm->PushWidgets();
  cursor = memo->textCursor();
  cursor.movePosition(QTextCursor::Start);
  memo->setTextCursor(cursor);
  cursor.movePosition(QTextCursor::Down);
  memo->setTextCursor(cursor);
  ASSERT_TRUE(drawing->Plane().has_value());
  EXPECT_EQ(drawing->Plane()->Eps1, again.points[1].Eps1);

  Find<QTabWidget>("PageControl1")->setCurrentIndex(3);
  EXPECT_FALSE(drawing->Plane().has_value());  // nothing computed there yet
  Type("EdtProcEps1", "3.5");
  Type("EdtProcEps2", "-10");
  Type("EdtProcAlfa", "30");
  Click("ButCalcular");
  ASSERT_TRUE(drawing->Plane().has_value());
  EXPECT_EQ(drawing->Plane()->Angulo, 30);
  QTest::qWait(400);
  drawing->repaint();
  EXPECT_NE(drawing->Svg().find("neutral-line"), std::string::npos);
  EXPECT_NE(drawing->Svg().find("Angulo=30"), std::string::npos);

  // A fifth vertex typed: the outline has it once the table rests.
  Find<QSpinBox>("SpnPolyg")->setValue(5);
  Table("PlanPolyg")->setData(Table("PlanPolyg")->index(4, 0), "-15");
  Table("PlanPolyg")->setData(Table("PlanPolyg")->index(4, 1), "0");
  EXPECT_EQ(DrawnVertices(), 5);
  EXPECT_TRUE(errors.empty());
}

// The surface window sweeps the surface and shows it with the combinations and the ELU envelope.
TEST_F(Window, TheInteractionSurfaceIsShownWithTheCombinations) {
  Click("ButRodaCalc");  // the envelope at Nd = 0, drawn on the surface
  CombinationTable(kOkAndFailing);
  Click("ButVerificar");
  Find<QAction>("MenuItemSuperficie")->trigger();
  auto* window = Find<QWidget>("JanelaSuperficie");
  EXPECT_TRUE(window->isVisible());
  auto* view = Find<SurfaceView>("SurfaceView", window);
  EXPECT_FALSE(view->HasSurface());
  Find<QLineEdit>("EdtNiveis", window)->setText("2");
  Click("ButSuperficie", window);
  // A mesh needs a ring between its caps: refused in the window's status, as everywhere.
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Find<QLabel>("LabelStatusSuperficie", window)->text(),
            "Níveis de N: '2' deve ser um inteiro de 3 a 2001.");
  EXPECT_FALSE(view->HasSurface());

  Find<QLineEdit>("EdtNiveis", window)->setText("9");
  Click("ButSuperficie", window);
  EXPECT_EQ(Find<QLabel>("LabelStatusSuperficie", window)->text(), "Status: Ocioso");
  EXPECT_TRUE(view->HasSurface());
  EXPECT_FALSE(view->grab().isNull());
  // A changed bar: the surface says it no longer matches the section.
  auto* banner = Find<QLabel>("LabelSuperficieDesatualizada", window);
  EXPECT_FALSE(banner->isVisible());
  Table("PlanArmPas")->setData(Table("PlanArmPas")->index(0, 2), "10");
  auto* marks = program.FrmMainFrm->findChild<QTimer*>("MarksTimer");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !marks->isActive() && banner->isVisible(); }, 10000));
  window->close();
}

// "Relatório PDF..." asks for a title and a file and writes the report of what the tabs show;
// a result that no longer matches the input is computed again for it.
TEST_F(Window, TheReportIsWrittenAsPdf) {
  Click("ButRodaCalc");  // Nd = 0
  const std::vector<std::string> memo = program.form.MemoELU;
  auto* nd = Find<QLineEdit>("EdtELUNd");
  nd->selectAll();
  QTest::keyClicks(nd, "150");  // typed, not computed
  const auto folder = TemporaryDirectory();
  const auto pdf = folder / "relatorio.pdf";
  WhenDialogOpens([&](QWidget* dialog) {
    ASSERT_EQ(dialog->objectName(), "DlgRelatorio");
    dialog->findChild<QLineEdit*>("EdtTituloRelatorio")->setText("Pilar P1");
    WhenDialogOpens([&](QWidget* save) {
      auto* files = qobject_cast<QFileDialog*>(save);
      ASSERT_NE(files, nullptr);
      Choose(files, pdf);
      static_cast<QDialog*>(files)->accept();
    });
    static_cast<QDialog*>(dialog)->accept();
  });
  Find<QAction>("MenuItemRelatorio")->trigger();
  WaitForAnalysis();  // results out of date are computed again on the worker
  EXPECT_TRUE(errors.empty());
  const auto text = folder / "relatorio.txt";
  ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'").c_str()), 0);
  std::ifstream file(text);
  const std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(report.find("Pilar P1"), std::string::npos);
  // The envelope's table at the Nd typed: its force column says 150 on every row, one row per
  // 10° by default (37 from 0° to 360°).
  size_t at_150 = 0;
  for (size_t at = report.find(" 150 "); at != std::string::npos; at = report.find(" 150 ", at + 1))
    ++at_150;
  EXPECT_GE(at_150, 37u);
  // The section typed and not saved: the cover says so and names the text "Salvar" would write,
  // and the commands read it from the appendix's file name.
  EXPECT_NE(report.find("(alterações não salvas)"), std::string::npos);
  EXPECT_NE(report.find(Sha256Hex(ProjectText(program.model, program.form))), std::string::npos);
  EXPECT_NE(report.find("flexiscan-cli --project projeto.flexiscan elu --nd 150 --mxx 0 --myy 0"),
            std::string::npos);
  EXPECT_EQ(program.form.MemoELU, memo);  // the window's own results are left as they were
  // The title is remembered for the next report.
  EXPECT_EQ(QSettings("Flexiscan", "Flexiscan").value("Relatorio/Titulo").toString(), "Pilar P1");
  std::filesystem::remove_all(folder);
}

// The parts of the window grow with it; its size and splitters are there at the next start.
TEST_F(Window, TheWindowResizesAndRemembersItsLayout) {
  auto* window = program.FrmMainFrm.get();
  EXPECT_LE(window->minimumSizeHint().width(), 1024);
  EXPECT_LE(window->minimumSizeHint().height(), 640);
  window->resize(1024, 640);
  QCoreApplication::processEvents();
  EXPECT_EQ(window->size(), QSize(1024, 640));
  auto* memo = Find<QPlainTextEdit>("MemoELU");
  auto* chart = Find<QChartView>("ChartView1");
  const QSize small_memo = memo->size(), small_chart = chart->size();
  window->resize(1920, 1080);
  QCoreApplication::processEvents();
  EXPECT_GT(memo->width(), small_memo.width());
  EXPECT_GT(memo->height(), small_memo.height() + 300);
  EXPECT_GT(chart->width(), small_chart.width() + 300);
  EXPECT_GT(chart->height(), small_chart.height() + 300);
  // Everything placed stays inside its tab.
  for (QWidget* placed : Find<QWidget>("MainSheetELU")->findChildren<QWidget*>()) {
    if (!placed->isVisible()) continue;
    EXPECT_LE(placed->geometry().right(), placed->parentWidget()->width()) << placed->objectName().toStdString();
  }

  auto* splitter = Find<QSplitter>("SplitterPrincipal");
  splitter->setSizes({900, 1000});
  const QList<int> sizes = splitter->sizes();
  window->close();
  MainForm form;
  SectionModel model;
  TFrmMainFrm again(model, form);
  again.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(again.size(), QSize(1920, 1080));
  EXPECT_EQ(again.findChild<QSplitter*>("SplitterPrincipal")->sizes(), sizes);
}

// Each tab shows the chart of its own last run; the moment-curvature chart never shows the
// design point of the envelope.
TEST_F(Window, EachTabKeepsItsOwnChart) {
  auto shown_points = [this](const char* series) {
    for (QAbstractSeries* s : Find<QChartView>("ChartView1")->chart()->series())
      if (s->objectName() == series) return static_cast<QXYSeries*>(s)->count();
    return -1;
  };
  auto* tabs = Find<QTabWidget>("PageControl1");
  Type("EdtELUMxx", "9000");
  Click("ButRodaCalc");
  const int envelope = shown_points("Serie1");
  EXPECT_GT(envelope, 100);
  EXPECT_EQ(shown_points("SeriePonto"), 1);
  tabs->setCurrentIndex(1);
  EXPECT_EQ(shown_points("Serie1"), 0);  // no curve run yet
  Click("ButGoMomCurv");
  EXPECT_GT(shown_points("Serie1"), 10);
  EXPECT_EQ(shown_points("SeriePonto"), 0);
  EXPECT_EQ(Find<QLabel>("LabelChartX")->text(), "1/r (1/m)");
  tabs->setCurrentIndex(0);
  EXPECT_EQ(shown_points("Serie1"), envelope);
  EXPECT_EQ(Find<QLabel>("LabelChartX")->text(), "Md,xx (kN cm)");
}

// The chart is saved as a picture, PNG or SVG by the name's extension.
// One unit is as long on both axes of the envelope from its first drawing on, and after a
// resize.
TEST_F(Window, TheEnvelopeKeepsEqualScales) {
  QChart* chart = Find<QChartView>("ChartView1")->chart();
  auto units_per_pixel = [chart](Qt::Orientation orientation) {
    auto* axis = static_cast<QValueAxis*>(chart->axes(orientation).front());
    const QRectF plot = chart->plotArea();
    return (axis->max() - axis->min()) /
           (orientation == Qt::Horizontal ? plot.width() : plot.height());
  };
  Type("EdtELUMxx", "9000");
  Click("ButRodaCalc");
  for (const QSize size : {QSize(0, 0), QSize(1500, 900), QSize(1000, 650)}) {
    if (!size.isEmpty()) program.FrmMainFrm->resize(size);
    SCOPED_TRACE(size.width());
    // Once the layout has settled (slower on a loaded machine).
    auto ratio = [&] { return units_per_pixel(Qt::Horizontal) / units_per_pixel(Qt::Vertical); };
    const bool settled = QTest::qWaitFor([&] { return std::abs(ratio() - 1) < 0.005; }, 3000);
    EXPECT_TRUE(settled);
    EXPECT_NEAR(ratio(), 1, 0.005);
  }
}

TEST_F(Window, TheChartIsSavedAsPngOrSvg) {
  Click("ButRodaCalc");
  const auto folder = TemporaryDirectory();
  for (const char* name : {"envoltoria.png", "envoltoria.svg"}) {
    const std::string path = (folder / name).string();
    WhenDialogOpens([&](QWidget* dialog) {
      auto* save = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(save, nullptr);
      save->selectNameFilter(std::string(name).ends_with(".svg") ? "Desenho SVG (*.svg)"
                                                                 : "Imagem PNG (*.png)");
      save->selectFile(QString::fromStdString(path));
      static_cast<QDialog*>(save)->accept();
    });
    Find<QAction>("ActionSaveChart")->trigger();
    std::ifstream file(path, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(file), {}};
    if (std::string(name).ends_with(".png"))
      EXPECT_EQ(written.substr(1, 3), "PNG");
    else
      EXPECT_NE(written.find("<svg"), std::string::npos);
  }
  EXPECT_TRUE(errors.empty());
  std::filesystem::remove_all(folder);
}

// A cell that is not a number: the message names the place and the cell is selected.
TEST_F(Window, ABadCellIsNamedAndSelected) {
  program.form.PlanArmPas.Cell(BarColumn::As, 3) = "1;5";
  program.FrmMainFrm->PushWidgets();
  Click("ButRodaCalc");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Armadura passiva, linha 3, coluna As", 0), 0u) << errors[0];
  auto* bars = Find<QTableView>("PlanArmPas");
  EXPECT_EQ(bars->currentIndex().row(), 2);
  EXPECT_EQ(bars->currentIndex().column(), static_cast<int>(BarColumn::As) - 1);
}

TEST_F(Window, MaterialsDialogShowsTheModelAndClampsFck) {
  const char* edits[] = {"EdtFck", "EdtGamaC", "EdtFyk",  "EdtGamaS",     "EdtEs",   "EdtEpsilonsu",
                         "EdtFpyd", "EdtFptd", "EdtEp", "EdtEpsilonpu", "EdtEtaP1"};
  const char* startup[] = {"30", "1.4", "500", "1.15", "210", "10", "1460", "1626", "200", "35", "1.2"};
  WhenDialogOpens([&](QWidget* dialog) {
    ASSERT_EQ(dialog, program.Materiais.get());
    EXPECT_EQ(dialog->windowTitle(), "Materiais");
    for (size_t i = 0; i < std::size(edits); ++i) {
      EXPECT_EQ(Find<QLineEdit>(edits[i], dialog)->text(), startup[i]) << edits[i];
    }
    auto* fck = Find<QLineEdit>("EdtFck", dialog);
    fck->setFocus();
    fck->selectAll();
    QTest::keyClicks(fck, "95");
    QTest::keyClick(fck, Qt::Key_Return);  // editing done
    EXPECT_EQ(fck->text(), "90");
    Click("ButMatOk", dialog);
  });
  Click("ButOpenMat");
  EXPECT_FALSE(program.Materiais->isVisible());
  EXPECT_DOUBLE_EQ(program.model.EpsC2, 2.6);
  EXPECT_DOUBLE_EQ(program.model.EpsCu, 2.6);
  EXPECT_DOUBLE_EQ(program.model.ExpN, 1.4);
  EXPECT_EQ(Find<QLabel>("StatusBar1Panel3")->text(), "Deformações c2 e cu = 2.6 e 2.6");
  EXPECT_EQ(Find<QLabel>("StatusBar1Panel0")->text(), "fck = 90 MPa");
}

TEST_F(Window, MaterialsDialogRefusesABadFieldAndStaysOpen) {
  WhenDialogOpens([&](QWidget* dialog) {
    Find<QLineEdit>("EdtGamaC", dialog)->setText("0");
    Click("ButMatOk", dialog);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("γc"), std::string::npos);
    Click("ButMatCanc1", dialog);
  });
  Find<QAction>("MenuItemMateriais")->trigger();
  EXPECT_DOUBLE_EQ(program.model.GamaC, 1.4);
  EXPECT_EQ(Find<QLabel>("StatusBar1Panel1")->text(), "fcd = 2.1429 kN/cm²");
  program.Materiais->show();  // a new showing discards what Cancel left behind
  EXPECT_EQ(Find<QLineEdit>("EdtGamaC", program.Materiais.get())->text(), "1.4");
  program.Materiais->hide();
}

TEST_F(Window, SettingsDialogShowsTheSettingsAndFollowsThePassiveBox) {
  Find<QCheckBox>("CheckBoxArmadPasiv")->click();
  WhenDialogOpens([&](QWidget* dialog) {
    ASSERT_EQ(dialog, program.FrmConfig.get());
    EXPECT_EQ(dialog->windowTitle(), "Configurar");
    EXPECT_EQ(Find<QLineEdit>("EdtAlfa", dialog)->text(), "3");
    for (const char* edit : {"EdtEpsErroELU", "EdtEpsErroMomCurv", "EdtEpsErroELS"}) {
      EXPECT_EQ(Find<QLineEdit>(edit, dialog)->text(), "0.00001") << edit;
    }
    EXPECT_EQ(Find<QLineEdit>("EdtEpsilonELSF", dialog)->text(), "0.15");
    auto* group = Find<QGroupBox>("RadioGrpRupturaTracao", dialog);
    EXPECT_FALSE(group->isEnabled());
    const auto items = group->findChildren<QRadioButton*>();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1]->text(), "Na armadura passiva");
    EXPECT_TRUE(items[1]->isChecked());
    Find<QLineEdit>("EdtAlfa", dialog)->setText("0");
    Click("ButConfOk", dialog);
    EXPECT_EQ(errors.size(), 1u);  // an angular step of zero never ends the sweep
    Find<QLineEdit>("EdtAlfa", dialog)->setText("5");
    Click("ButConfOk", dialog);
  });
  Find<QAction>("MenuItemConfig")->trigger();
  EXPECT_DOUBLE_EQ(program.model.Alfa, 5);
  EXPECT_EQ(program.model.RupturaTracao, 1);
  EXPECT_EQ(program.model.RupturaArmPas, 0);
}

TEST_F(Window, ExportWritesTheMemoLinesAsUtf8) {
  const auto target = TemporaryDirectory() / "resultados";
  std::filesystem::remove(target.string() + ".txt");
  program.form.MemoProcurar2 = {"Força=1", "Abertura de fissura: 0,1 mm"};
  // The memo shows the results and cannot be typed into.
  for (const char* memo : {"MemoELU", "MemoELS", "MemoProcurar2"})
    EXPECT_TRUE(Find<QPlainTextEdit>(memo)->isReadOnly()) << memo;
  WhenDialogOpens([&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Salvar arquivo como...");
    auto* save = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(save, nullptr);
    save->selectFile(QString::fromStdString(target.string()));
    static_cast<QDialog*>(save)->accept();
  });
  Click("ButSaveResultsELS");
  std::ifstream file(target.string() + ".txt", std::ios::binary);  // the default suffix
  const std::string written{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(written, "Força=1\nAbertura de fissura: 0,1 mm\n");
  EXPECT_TRUE(errors.empty());

  // The project save renames the shared dialog for good.
  WhenDialogOpens([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
  Find<QAction>("MenuItemSaveAs")->trigger();
  WhenDialogOpens([](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Salvar Arquivo como...");
    qobject_cast<QDialog*>(dialog)->reject();
  });
  Click("ButELUSv");
  std::filesystem::remove_all(TemporaryDirectory());
}

// Everyday habits: Enter in a field runs its tab; a save dialog starts in the project's folder
// on the project's name, and the status bar says where the file went.
TEST_F(Window, EnterRunsTheTabAndSaveDialogsProposeTheProjectsName) {
  auto* nd = Find<QLineEdit>("EdtELUNd");
  Type("EdtELUNd", "0");
  nd->setFocus();
  QTest::keyClick(nd, Qt::Key_Return);
  WaitForAnalysis();
  // Start-up section: Nmax = 0.85 fcd Ac + As σs(2 ‰) = 0.85 (3/1.4) 800 + 4 × 42 = 1625.143 kN.
  EXPECT_NEAR(Text("EdtNmax").replace(',', '.').toDouble(), 1625.143, 1e-3);

  const auto folder = TemporaryDirectory();
  const auto project = folder / "coluna.flexiscan";
  WhenDialogOpens([&](QWidget* dialog) {
    auto* save = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(save, nullptr);
    Choose(save, project);
    static_cast<QDialog*>(save)->accept();
  });
  Find<QAction>("MenuItemSaveAs")->trigger();
  ASSERT_TRUE(std::filesystem::exists(project));

  const auto memo = folder / "coluna.txt";
  WhenDialogOpens([&](QWidget* dialog) {
    auto* save = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(std::filesystem::path(save->directory().absolutePath().toStdString()),
              std::filesystem::canonical(folder));
    ASSERT_FALSE(save->selectedFiles().isEmpty());
    EXPECT_EQ(std::filesystem::path(save->selectedFiles().first().toStdString()).filename(),
              "coluna.txt");
    static_cast<QDialog*>(save)->accept();
  });
  Click("ButELUSv");
  EXPECT_TRUE(std::filesystem::exists(memo));
  EXPECT_TRUE(program.FrmMainFrm->statusBar()->currentMessage().endsWith(
      QString::fromStdString(memo.string())));
  EXPECT_TRUE(errors.empty());
  std::filesystem::remove_all(folder);
}

// "Definir bitola..." sets the area of the selected bars from a diameter, π φ²/4, in one edit.
TEST_F(Window, BarAreasFromADiameterAreOneUndoableEdit) {
  auto* bars = Find<QTableView>("PlanArmPas");
  const QString before = Cell("PlanArmPas", 1, 2);
  const QModelIndex first = bars->model()->index(0, 2), third = bars->model()->index(2, 2);
  bars->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect);
  bars->selectionModel()->select(third, QItemSelectionModel::Select);
  WhenDialogOpens([](QWidget* dialog) {
    auto* ask = qobject_cast<QInputDialog*>(dialog);
    ASSERT_NE(ask, nullptr);
    ask->setTextValue("20");
    ask->accept();
  });
  Find<QAction>("ActionDefinirBitola", bars)->trigger();
  // 20 mm: π (2 cm)² / 4 = π cm², to the 15 digits of the table's numbers.
  for (int row : {0, 2}) EXPECT_EQ(Cell("PlanArmPas", row, 2), "3.14159265358979");
  EXPECT_EQ(Cell("PlanArmPas", 1, 2), before);
  Find<QAction>("MenuItemDesfazer")->trigger();
  for (int row : {0, 1, 2}) EXPECT_EQ(Cell("PlanArmPas", row, 2), before);
  EXPECT_TRUE(errors.empty());
}

// "Nova seção padrão...": a circular column of 60 cm with 12 φ20 replaces both tables as one
// edit that "Desfazer" takes back whole.
TEST_F(Window, AStandardSectionFillsTheTablesAsOneEdit) {
  const QString first_vertex = Cell("PlanPolyg", 0, 0);
  WhenDialogOpens([](QWidget* dialog) {
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QComboBox*>("ComboForma")->setCurrentIndex(1);  // circular
    dialog->findChild<QComboBox*>("ComboBitola")->setCurrentText("20");
    for (auto [name, value] : {std::pair{"EdtD", "60"}, std::pair{"EdtBarras", "12"}}) {
      auto* edit = dialog->findChild<QLineEdit*>(name);
      edit->setText(value);
      emit edit->textEdited(value);
    }
    dialog->findChild<QPushButton*>("ButSecaoOk")->click();
  });
  Find<QAction>("MenuItemSecaoPadrao")->trigger();
  EXPECT_EQ(Table("PlanPolyg")->rowCount(), 72);
  ASSERT_EQ(Table("PlanArmPas")->rowCount(), 12);
  // The first bar on +x at D/2 − c − φt − φ/2 = 30 − 2.5 − 0.5 − 1 = 26 cm; As = π (2 cm)²/4.
  EXPECT_EQ(Cell("PlanArmPas", 0, 0).toDouble(), 26);
  EXPECT_NEAR(Cell("PlanArmPas", 0, 1).toDouble(), 0, 1e-12);
  EXPECT_EQ(Cell("PlanArmPas", 0, 2), "3.14159265358979");
  Find<QAction>("MenuItemDesfazer")->trigger();
  EXPECT_EQ(Table("PlanPolyg")->rowCount(), 4);
  EXPECT_EQ(Table("PlanArmPas")->rowCount(), 4);
  EXPECT_EQ(Cell("PlanPolyg", 0, 0), first_vertex);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Window, OpeningAProjectRefreshesEveryWidget) {
  test::Program saved;
  test::SetPolygon(saved.form, {{"0", "0"}, {"30", "0"}, {"30", "50"}, {"15", "60"}, {"0", "50"}});
  saved.form.CheckBoxArmadAtiv = true;
  saved.form.EdtELUNd = "150";
  const auto path = TemporaryDirectory() / "projeto.txt";
  GravaProjeto(saved.model, saved.form, path.string());

  WhenDialogOpens([&](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Abrir arquivo...");
    auto* open = qobject_cast<QFileDialog*>(dialog);
    open->selectFile(QString::fromStdString(path.string()));
    static_cast<QDialog*>(open)->accept();
  });
  Find<QAction>("MenuItemOpen")->trigger();
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(Find<QSpinBox>("SpnPolyg")->value(), 5);
  EXPECT_EQ(Table("PlanPolyg")->rowCount(), 5);
  EXPECT_EQ(Cell("PlanPolyg", 3, 1), "60");
  EXPECT_EQ(RowNumber("PlanPolyg", 4), "5");
  EXPECT_TRUE(Find<QCheckBox>("CheckBoxArmadAtiv")->isChecked());
  EXPECT_TRUE(Find<QTableView>("PlanArmAtiv")->isEnabled());
  EXPECT_EQ(Text("EdtELUNd"), "150");
  EXPECT_EQ(DrawnVertices(), 5);
  std::filesystem::remove_all(TemporaryDirectory());
}

// No result stays on screen beside an input it does not belong to: an opened project clears
// them all, an edit marks them out of date until "Calcular" computes them again.
TEST_F(Window, AResultNeverSurvivesAnOpenedProject) {
  test::Program saved;
  test::SetLShape(saved.form);
  const auto path = TemporaryDirectory() / "l.txt";
  GravaProjeto(saved.model, saved.form, path.string());
  program.FrmMainFrm->SetLongRunLimit(60000);  // every run is short, however loaded the machine
  Type("EdtELUMxx", "500");
  Click("ButRodaCalc");
  ASSERT_FALSE(program.form.MemoELU.empty());
  ASSERT_TRUE(Find<SectionView>("SectionView")->Plane().has_value());

  WhenDialogOpens([&](QWidget* dialog) {
    qobject_cast<QFileDialog*>(dialog)->selectFile(QString::fromStdString(path.string()));
    static_cast<QDialog*>(dialog)->accept();
  });
  Find<QAction>("MenuItemOpen")->trigger();
  EXPECT_TRUE(Find<QPlainTextEdit>("MemoELU")->toPlainText().isEmpty());
  EXPECT_EQ(Text("EdtNmax"), "0");
  EXPECT_EQ(Text("EdtNmin"), "0");
  for (QAbstractSeries* series : Find<QChartView>("ChartView1")->chart()->series())
    EXPECT_EQ(static_cast<QXYSeries*>(series)->count(), 0) << series->objectName().toStdString();
  EXPECT_FALSE(Find<QLabel>("LabelPontoCalculo")->isVisible());
  EXPECT_FALSE(Find<SectionView>("SectionView")->Plane().has_value());
  EXPECT_FALSE(Find<QLabel>("LabelDesatualizado")->isVisible());
  // Then, once the window is idle, the L's own result: its Nmax by hand, 0.85 · 3/1.4 · 975
  // + 4 · 42 = 1943.8929 kN, and the plane of its envelope.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Text("EdtNmax") == "1943.8929"; }, 20000));
  EXPECT_FALSE(Find<QPlainTextEdit>("MemoELU")->toPlainText().isEmpty());
  EXPECT_FALSE(Find<QLabel>("LabelDesatualizado")->isVisible());
  std::filesystem::remove_all(TemporaryDirectory());
}

TEST_F(Window, AnEditMarksTheResultOutOfDate) {
  Find<QAction>("MenuItemRecalcular")->setChecked(false);
  Type("EdtELUMxx", "500");
  Click("ButRodaCalc");
  auto* banner = Find<QLabel>("LabelDesatualizado");
  auto* drawing = Find<SectionView>("SectionView");
  EXPECT_TRUE(Find<QLabel>("LabelPontoCalculo")->isVisible());
  EXPECT_FALSE(banner->isVisible());
  ASSERT_TRUE(drawing->Plane().has_value());

  auto* marks = program.FrmMainFrm->findChild<QTimer*>("MarksTimer");
  ASSERT_NE(marks, nullptr);
  Table("PlanArmPas")->setData(Table("PlanArmPas")->index(1, 2), "10");
  EXPECT_TRUE(QTest::qWaitFor([marks] { return !marks->isActive(); }, 10000));
  EXPECT_EQ(Text("EdtNmax"), "1625.1429");  // greyed, never rewritten
  EXPECT_TRUE(banner->isVisible());
  EXPECT_FALSE(drawing->Plane().has_value());
  EXPECT_FALSE(Find<QLabel>("LabelPontoCalculo")->isVisible());
  // Another tab's field is not this result's input.
  Table("PlanArmPas")->setData(Table("PlanArmPas")->index(1, 2), "1");
  Type("EdtELSNd", "10");
  program.FrmMainFrm->findChild<QLineEdit*>("EdtELSNd")->textEdited("10");
  EXPECT_TRUE(QTest::qWaitFor([marks] { return !marks->isActive(); }, 10000));
  EXPECT_FALSE(banner->isVisible());
  EXPECT_TRUE(drawing->Plane().has_value());

  Table("PlanArmPas")->setData(Table("PlanArmPas")->index(1, 2), "10");
  Click("ButRodaCalc");
  EXPECT_FALSE(banner->isVisible());
  EXPECT_TRUE(drawing->Plane().has_value());
  EXPECT_TRUE(errors.empty());
}

// A memo greys with its own tab's result: the design's memo, on the check's tab, stays plain
// when only the service tab's input changes.
TEST_F(Window, AMemoGreysWithItsOwnTab) {
  Find<QAction>("MenuItemRecalcular")->setChecked(false);
  CombinationTable("flexao\tELU\t0\t6000\t0\n");
  Click("ButVerificar");
  Click("ButDimensionar");
  Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
  Type("EdtELSMxx", "1000");
  Click("ButCalc2");
  auto greyed = [this](const char* memo) {
    return Find<QPlainTextEdit>(memo)->palette().color(QPalette::Text) == Qt::gray;
  };
  ASSERT_FALSE(greyed("MemoProcurar2"));
  ASSERT_FALSE(greyed("MemoDimensionamento"));

  Type("EdtELSNd", "10");
  program.FrmMainFrm->findChild<QLineEdit*>("EdtELSNd")->textEdited("10");
  auto* marks = program.FrmMainFrm->findChild<QTimer*>("MarksTimer");
  EXPECT_TRUE(QTest::qWaitFor([marks] { return !marks->isActive(); }, 10000));
  EXPECT_TRUE(greyed("MemoProcurar2"));
  EXPECT_FALSE(greyed("MemoDimensionamento"));
  EXPECT_FALSE(greyed("MemoELU"));
  EXPECT_TRUE(errors.empty());
}

// With automatic recalculation (on at start-up) an edit brings new results once typing pauses,
// the inputs free meanwhile; the latest input wins; a refused recalculation stays marked.
TEST_F(Window, AnEditRecomputesEveryShortResult) {
  ASSERT_TRUE(Find<QAction>("MenuItemRecalcular")->isChecked());
  program.FrmMainFrm->SetLongRunLimit(60000);  // every run is short, however loaded the machine
  Click("ButRodaCalc");
  Find<QTabWidget>("PageControl1")->setCurrentIndex(1);
  Click("ButGoMomCurv");
  Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
  Type("EdtELSMxx", "1000");
  Click("ButCalc2");
  Find<QTabWidget>("PageControl1")->setCurrentIndex(0);
  const QString service_before = Find<QPlainTextEdit>("MemoProcurar2")->toPlainText();
  const QString curve_before = Find<QPlainTextEdit>("MemoELS")->toPlainText();
  auto settled = [this] {
    auto* timer = program.FrmMainFrm->findChild<QTimer*>("RecalcTimer");
    return !timer->isActive() && !program.FrmMainFrm->AnalysisRunning();
  };

  // Two edits in a row: the first bar 5 cm², then 10 cm². Nmax by hand with 13 cm² of steel:
  // 0.85 · 3/1.4 · 800 + 13 · 42 = 2003.1429 kN.
  Table("PlanArmPas")->setData(Table("PlanArmPas")->index(0, 2), "5");
  QTest::qWait(350);
  Table("PlanArmPas")->setData(Table("PlanArmPas")->index(0, 2), "10");
  EXPECT_TRUE(Find<QLineEdit>("EdtELUNd")->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return settled() && Text("EdtNmax") == "2003.1429"; }, 20000));
  QTest::qWait(50);
  ASSERT_TRUE(QTest::qWaitFor(settled, 20000));
  EXPECT_FALSE(Find<QLabel>("LabelDesatualizado")->isVisible());
  EXPECT_TRUE(Find<SectionView>("SectionView")->Plane().has_value());
  EXPECT_NE(Find<QPlainTextEdit>("MemoProcurar2")->toPlainText(), service_before);
  EXPECT_NE(Find<QPlainTextEdit>("MemoELS")->toPlainText(), curve_before);
  // The window's results are those a click gives on the input on screen.
  SectionModel model = program.model;
  MainForm form = program.form;
  flexiscan::ButGoELU(model, form, form, form, {});
  EXPECT_EQ(form.MemoELU, program.form.MemoELU);

  // An Nd beyond the section's reach is refused: the old envelope stays, greyed, marked.
  Type("EdtELUNd", "1000000");
  program.FrmMainFrm->findChild<QLineEdit*>("EdtELUNd")->textEdited("1000000");
  QTest::qWait(350);
  ASSERT_TRUE(QTest::qWaitFor(settled, 20000));
  QTest::qWait(200);
  EXPECT_TRUE(Find<QLabel>("LabelDesatualizado")->isVisible());
  EXPECT_FALSE(Find<SectionView>("SectionView")->Plane().has_value());
  EXPECT_EQ(Text("EdtNmax"), "2003.1429");

  // A long analysis is marked instead.
  program.FrmMainFrm->SetLongRunLimit(-1);
  Type("EdtELUNd", "0");
  Click("ButRodaCalc");
  Table("PlanArmPas")->setData(Table("PlanArmPas")->index(0, 2), "1");
  QTest::qWait(350);
  ASSERT_TRUE(QTest::qWaitFor(settled, 20000));
  QTest::qWait(200);
  EXPECT_TRUE(Find<QLabel>("LabelDesatualizado")->isVisible());
  EXPECT_EQ(Text("EdtNmax"), "2003.1429");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Window, DesignCheckTabHasItsControls) {
  QTableView* view = CombinationTable();
  EXPECT_EQ(view->model()->rowCount(), 0);
  EXPECT_EQ(view->model()->columnCount(), 17);
  EXPECT_EQ(view->model()->headerData(0, Qt::Horizontal).toString(), "nome");
  for (const char* button : {"ButAdicionarLinha", "ButRemoverLinhas", "ButImportarCsv",
                             "ButExportarCsv", "ButVerificar", "ButSalvarVerif"}) {
    EXPECT_TRUE(Find<QPushButton>(button)->isVisible()) << button;
  }
  auto* mode = Find<QComboBox>("ComboModoVerif");
  ASSERT_EQ(mode->count(), 2);
  EXPECT_EQ(mode->itemText(0), "N constante");
  EXPECT_EQ(mode->itemText(1), "excentricidade constante");
  EXPECT_EQ(mode->currentIndex(), 0);
  EXPECT_EQ(Text("EdtWkLim"), "0.3");
  EXPECT_FALSE(Find<QCheckBox>("CheckExigirELSF")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("CheckExigirELSD")->isChecked());
  EXPECT_EQ(Find<QProgressBar>("ProgressBarVerif")->value(), 0);
  EXPECT_TRUE(Find<QLabel>("LabelStatusVerif")->isVisible());
  EXPECT_EQ(Find<QLabel>("LabelPiorUtilizacao")->text(), "");

  Click("ButVerificar");  // nothing to check: refused in the status label
  EXPECT_EQ(Find<QLabel>("LabelStatusVerif")->text(), "Nenhuma combinação para verificar");
}

TEST_F(Window, AddedRowsTakeTypedCells) {
  QTableView* view = CombinationTable();
  Click("ButAdicionarLinha");
  Click("ButAdicionarLinha");
  QAbstractItemModel* rows = view->model();
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(rows->index(1, 1).data().toString(), "ELU");
  EXPECT_EQ(rows->index(1, 2).data().toString(), "0");

  auto type = [&](int row, int column, const QString& text) {
    const QModelIndex cell = rows->index(row, column);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    ShowPendingErrors();
  };
  type(0, 0, "Comb 1");
  type(0, 3, "1250.5");
  type(1, 4, "-3e2");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(program.form.Combinacoes[0].nome, "Comb 1");
  EXPECT_DOUBLE_EQ(program.form.Combinacoes[0].Mxx, 1250.5);
  EXPECT_EQ(rows->index(1, 4).data().toString(), "-300");
  EXPECT_TRUE(rows->setData(rows->index(1, 1), "els"));
  EXPECT_EQ(program.form.Combinacoes[1].tipo, CombinationType::ELS);

  type(0, 2, "1,5");  // not a number with the decimal point: refused, the old value kept
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Linha 1, coluna N"), std::string::npos) << errors[0];
  EXPECT_EQ(rows->index(0, 2).data().toString(), "0");
  EXPECT_FALSE(rows->setData(rows->index(1, 1), "ELX"));
  EXPECT_EQ(rows->index(1, 1).data().toString(), "ELS");
  EXPECT_FALSE(rows->flags(rows->index(0, 5)) & Qt::ItemIsEditable);  // the results

  view->selectionModel()->select(rows->index(0, 2), QItemSelectionModel::ClearAndSelect);
  Click("ButRemoverLinhas");
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(rows->index(0, 4).data().toString(), "-300");
}

TEST_F(Window, PastedRowsFillTheTableAllOrNothing) {
  QTableView* view = CombinationTable(
      "C1\tELU\t0\t1000\t0\r\nC2\tELS\t100\t200\t300\r\nC3\telu\t-50\t0\t2000\r\n");
  QAbstractItemModel* rows = view->model();
  ASSERT_EQ(rows->rowCount(), 3);
  EXPECT_EQ(rows->index(2, 0).data().toString(), "C3");
  EXPECT_EQ(rows->index(2, 1).data().toString(), "ELU");
  EXPECT_EQ(rows->index(2, 2).data().toString(), "-50");
  EXPECT_EQ(rows->index(1, 4).data().toString(), "300");

  // From the second row's N on, growing the table to four rows; the third line's Mxx is bad.
  view->setCurrentIndex(rows->index(1, 2));
  QApplication::clipboard()->setText("1\t2\n3\t4\n5\tseis\n");
  QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
  ShowPendingErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("linha 4, coluna Mxx"), std::string::npos) << errors[0];
  EXPECT_EQ(rows->rowCount(), 3);
  EXPECT_EQ(rows->index(1, 2).data().toString(), "100");
  EXPECT_EQ(rows->index(2, 3).data().toString(), "0");

  view->selectionModel()->select(QItemSelection(rows->index(0, 0), rows->index(1, 2)),
                                 QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "C1\tELU\t0\nC2\tELS\t100\n");
}

TEST_F(Window, CheckRunFillsTheResultsAndMarksAFailingRow) {
  QAbstractItemModel* rows = CombinationTable(kOkAndFailing)->model();
  Click("ButVerificar");
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(Find<QLabel>("LabelStatusVerif")->text(), "Status: Ocioso");
  EXPECT_EQ(Find<QProgressBar>("ProgressBarVerif")->value(), 100);
  EXPECT_TRUE(
      Find<QLabel>("LabelPiorUtilizacao")->text().startsWith("2 combinações, 1 não verificada"));

  EXPECT_EQ(rows->index(0, 5).data().toString(), "sim");
  const double eta = rows->index(0, 7).data().toString().toDouble();
  EXPECT_GT(eta, 0);
  EXPECT_LT(eta, 1);
  EXPECT_EQ(rows->index(0, 8).data().toString(), "0");  // at constant N the resisting N is Nd
  EXPECT_FALSE(rows->index(0, 0).data(Qt::BackgroundRole).isValid());
  EXPECT_EQ(rows->index(1, 5).data().toString(), "não");
  EXPECT_EQ(rows->index(1, 6).data().toString(), "Nd fora dos limites");
  for (int column : {0, 3, 6, 16}) {
    EXPECT_EQ(rows->index(1, column).data(Qt::BackgroundRole).value<QColor>(), kFailingRow);
  }

  // A renamed row keeps its verdict; a row with a new force loses it.
  rows->setData(rows->index(1, 0), "novo nome");
  rows->setData(rows->index(0, 3), "2000");
  EXPECT_EQ(rows->index(1, 5).data().toString(), "não");
  for (int column = 5; column < 17; ++column)
    EXPECT_EQ(rows->index(0, column).data().toString(), "");
  EXPECT_TRUE(
      Find<QLabel>("LabelPiorUtilizacao")->text().startsWith("1 combinações, 1 não verificada"));
}

// "Dimensionar" finds the steel for the table; "Aplicar à seção" writes it into the bar table as
// one edit and checks again: the row that failed with the typed bars then passes.
TEST_F(Window, TheDesignedSteelIsAppliedAndChecked) {
  // Start-up section, 4 cm² of steel: Mxx = 6000 kN.cm at N = 0 needs more than that.
  auto* rows = CombinationTable("flexao\tELU\t0\t6000\t0\n")->model();
  Click("ButVerificar");
  ASSERT_EQ(rows->index(0, 5).data().toString(), "não");
  EXPECT_FALSE(Find<QPushButton>("ButAplicarDimensionamento")->isEnabled());
  Click("ButDimensionar");
  EXPECT_FALSE(Find<QPlainTextEdit>("MemoDimensionamento")->toPlainText().isEmpty());
  ASSERT_TRUE(Find<QPushButton>("ButAplicarDimensionamento")->isEnabled());
  const QString typed = Cell("PlanArmPas", 0, 2);
  Click("ButAplicarDimensionamento");
  WaitForAnalysis();
  EXPECT_GT(Cell("PlanArmPas", 0, 2).toDouble(), typed.toDouble());
  EXPECT_EQ(rows->index(0, 5).data().toString(), "sim");
  EXPECT_LE(rows->index(0, 7).data().toString().toDouble(), 1);
  EXPECT_FALSE(Find<QPushButton>("ButAplicarDimensionamento")->isEnabled());
  Find<QAction>("MenuItemDesfazer")->trigger();
  EXPECT_EQ(Cell("PlanArmPas", 0, 2), typed);
  EXPECT_TRUE(errors.empty());
}

TEST_F(Window, SelectingACheckedEluRowDrawsItsEnvelope) {
  QTableView* view = CombinationTable(kOkAndFailing + "servico\tELS\t0\t500\t0\n");
  Click("ButVerificar");
  const QRect cell = view->visualRect(view->model()->index(0, 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());

  const MainForm& form = program.form;
  ASSERT_GT(form.Serie1.size(), 20u);
  EXPECT_EQ(form.Serie1.front().x, form.Serie1.back().x);  // closed
  EXPECT_EQ(form.Serie1.front().y, form.Serie1.back().y);
  ASSERT_EQ(form.SeriePonto.size(), 1u);
  EXPECT_EQ(form.SeriePonto[0].x, 1000);  // the design point
  EXPECT_EQ(form.SeriePonto[0].y, 0);
  ASSERT_EQ(form.SerieResistente.size(), 1u);  // drawn apart, further along Mxx
  EXPECT_GT(form.SerieResistente[0].x, 1000);
  EXPECT_NEAR(form.SerieResistente[0].y, 0, 1e-6);
  ASSERT_EQ(form.SerieRaio.size(), 3u);
  EXPECT_EQ(form.SerieRaio[0].x, 0);
  EXPECT_EQ(form.SerieRaio[2].x, form.SerieResistente[0].x);
  QScatterSeries* point = nullptr;
  for (QAbstractSeries* series : Find<QChartView>("ChartView1")->chart()->series())
    if (series->objectName() == "SeriePonto") point = static_cast<QScatterSeries*>(series);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->color(), QColor(20, 60, 170));  // it passes

  // The failing row's design point in red.
  const QRect failing = view->visualRect(view->model()->index(1, 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, failing.center());
  EXPECT_TRUE(form.PontoFora);
  EXPECT_EQ(point->color(), QColor(215, 0, 0));
  EXPECT_EQ(Find<QLabel>("LabelChartX")->text(), "Md,xx (kN cm)");
  // The "ELU" tab is left as it was.
  EXPECT_TRUE(form.MemoELU.empty());
  EXPECT_EQ(Find<QLabel>("LabelStatusELU")->text(), "Status: Ocioso");

  // A service row: its plane on the drawing, no envelope of the other row beside it.
  const QRect service = view->visualRect(view->model()->index(2, 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, service.center());
  EXPECT_TRUE(form.Serie1.empty());
  EXPECT_TRUE(form.SeriePonto.empty());
  EXPECT_TRUE(form.SerieRaio.empty());
  EXPECT_TRUE(Find<SectionView>("SectionView")->Plane().has_value());
}

TEST_F(Window, ImportOfABadCsvLeavesTheTableUnchanged) {
  QAbstractItemModel* rows = CombinationTable("mantida\tELS\t10\t20\t30\n")->model();
  const auto path = TemporaryDirectory() / "combinacoes.csv";
  auto import = [&](const std::string& text) {
    test::WriteFile(path.string(), text);
    WhenDialogOpens([&](QWidget* dialog) {
      auto* open = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(open, nullptr);
      EXPECT_EQ(open->nameFilters(), QStringList({"CSV (*.csv *.txt)"}));
      Choose(open, path);
      static_cast<QDialog*>(open)->accept();
    });
    Click("ButImportarCsv");
  };
  import("nome,tipo,N,Mxx,Myy\nA,ELU,1,2,3\nB,ELU,x,2,3\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("linha 3, coluna 3: "), std::string::npos) << errors[0];
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(rows->index(0, 0).data().toString(), "mantida");

  import("nome;tipo;N;Mxx;Myy\nA;ELU;1,5;2;3\nB;ELS;4;5;6\n");
  EXPECT_EQ(errors.size(), 1u);
  ASSERT_EQ(rows->rowCount(), 2);
  EXPECT_EQ(rows->index(0, 2).data().toString(), "1.5");
  EXPECT_EQ(rows->index(1, 1).data().toString(), "ELS");
  std::filesystem::remove_all(TemporaryDirectory());
}

TEST_F(Window, ResultsAndCombinationsAreSavedAsCsv) {
  CombinationTable(kOkAndFailing);
  Click("ButVerificar");
  const auto dir = TemporaryDirectory();
  auto save = [&](const char* button, const std::filesystem::path& target) {
    WhenDialogOpens([&](QWidget* dialog) {
      auto* file = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(file, nullptr);
      Choose(file, target);
      static_cast<QDialog*>(file)->accept();
    });
    Click(button);
  };
  save("ButSalvarVerif", dir / "resultados.csv");
  const std::string results = test::ReadFile((dir / "resultados.csv").string());
  EXPECT_EQ(results.substr(0, results.find('\n')),
            "nome,tipo,N,Mxx,Myy,verificado,motivo,utilizacao,NR,MRxx,MRyy,Angulo,Eps1,Eps2,wk_max,"
            "ELS-F,ELS-D");
  EXPECT_NE(results.find("\nfora,ELU,5000,0,0,nao,Nd fora dos limites,,,,,,,,,,\n"),
            std::string::npos)
      << results;

  save("ButExportarCsv", dir / "combinacoes");  // the default suffix
  const Combinations read = ReadCombinationsCsv(test::ReadFile((dir / "combinacoes.csv").string()));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[1].nome, "fora");
  EXPECT_EQ(read[1].N, 5000);
  EXPECT_EQ(read[0].Mxx, 1000);

  // A read-only file: replacing it is confirmed, then refused, and said so.
  const auto locked = dir / "bloqueado.csv";
  test::WriteFile(locked.string(), "antes\n");
  std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
  WhenDialogOpens([&](QWidget* dialog) {
    auto* file = qobject_cast<QFileDialog*>(dialog);
    ASSERT_NE(file, nullptr);
    Choose(file, locked);
    WhenDialogOpens([](QWidget* confirm) {
      auto* box = qobject_cast<QMessageBox*>(confirm);
      ASSERT_NE(box, nullptr);  // the overwrite prompt
      box->button(QMessageBox::Yes)->click();
    });
    static_cast<QDialog*>(file)->accept();
  });
  Click("ButExportarCsv");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Nada foi salvo"), std::string::npos) << errors[0];
  EXPECT_EQ(test::ReadFile(locked.string()), "antes\n");
  std::filesystem::remove_all(dir);
}

TEST_F(Window, NewAsksBeforeDiscardingTheCombinations) {
  QAbstractItemModel* rows = CombinationTable(kOkAndFailing)->model();
  for (const auto& [answer, remaining] :
       {std::pair{QMessageBox::No, 2}, std::pair{QMessageBox::Yes, 0}}) {
    WhenDialogOpens([answer = answer](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), "Descartar a tabela de combinações?");
      box->button(answer)->click();
    });
    Find<QAction>("MenuItemNew")->trigger();
    EXPECT_EQ(rows->rowCount(), remaining);
  }
  EXPECT_EQ(Cell("PlanPolyg", 3, 1), "20");  // the section stays
}

TEST_F(Window, DesignCheckSettingsAreRememberedAtStartUp) {
  CombinationTable();
  Find<QComboBox>("ComboModoVerif")->setCurrentIndex(1);
  Find<QCheckBox>("CheckExigirELSD")->click();
  auto* wk_lim = Find<QLineEdit>("EdtWkLim");
  wk_lim->setText("0.2");
  emit wk_lim->editingFinished();

  Application again;
  QWidget* window = again.FrmMainFrm.get();
  EXPECT_EQ(Find<QComboBox>("ComboModoVerif", window)->currentIndex(), 1);
  EXPECT_TRUE(again.form.ModoExcentricidade);
  EXPECT_TRUE(Find<QCheckBox>("CheckExigirELSD", window)->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("CheckExigirELSF", window)->isChecked());
  EXPECT_EQ(Find<QLineEdit>("EdtWkLim", window)->text(), "0.2");
}

}  // namespace
}  // namespace flexiscan::app
