// The NBR 6118 crack check in the window: the service tab's block and the columns it adds to
// "Verificação", driven through the widgets on the offscreen platform.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/application.h"
#include "app/unitprincipal.h"

namespace flexiscan::app {
namespace {

class WindowCracks : public ::testing::Test {
 protected:
  WindowCracks() {
    program.FrmMainFrm->SetErrorReporter(
        [this](QWidget*, const QString& text) { errors.push_back(text.toStdString()); });
    program.FrmMainFrm->show();
  }
  template <typename T>
  T* Find(const char* name) {
    T* widget = program.FrmMainFrm->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Click(const char* button) {
    QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton);
    while (program.FrmMainFrm->AnalysisRunning())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  // The crack table's cell of row `row` under the title that starts with `title`.
  QString CrackCell(int row, const QString& title) {
    auto* table = Find<QTableWidget>("TabelaFissuracaoNBR");
    for (int c = 0; c < table->columnCount(); ++c)
      if (table->horizontalHeaderItem(c)->text().startsWith(title))
        return table->item(row, c) ? table->item(row, c)->text() : QString();
    ADD_FAILURE() << "no column " << title.toStdString();
    return {};
  }

  struct FreshSettings {
    FreshSettings() { QSettings("Flexiscan", "Flexiscan").clear(); }
  } fresh_settings;
  Application program;
  std::vector<std::string> errors;
};

// The start-up section (20 × 40 cm, 4 bars) under 500 kN.cm is cracked. The limits are those
// of Table 13.4 for reinforced concrete: 0.3 mm for CAA II (the start-up class), 0.2 for IV.
TEST_F(WindowCracks, TheBlockShowsTheRunsBarsAndFollowsTheClass) {
  program.FrmMainFrm->SetLongRunLimit(60000);  // recalculated however loaded the machine
  Find<QTabWidget>("PageControl1")->setCurrentIndex(2);
  Find<QGroupBox>("GrupoFissuracaoNBR")->setChecked(true);
  Find<QLineEdit>("EdtELSMxx")->setText("500");
  Click("ButCalc2");
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto* table = Find<QTableWidget>("TabelaFissuracaoNBR");
  const int bars = Find<QTableView>("PlanArmPas")->model()->rowCount();
  ASSERT_EQ(table->rowCount(), bars);
  int in_tension = 0;
  for (int row = 0; row < bars; ++row) {
    EXPECT_EQ(CrackCell(row, "barra"), QString::number(row + 1));
    EXPECT_EQ(CrackCell(row, "wk,lim"), "0.3");
    if (!CrackCell(row, "wk\n").isEmpty()) ++in_tension;
  }
  EXPECT_GT(in_tension, 0);
  EXPECT_LT(in_tension, bars);  // the compressed bars have no width
  EXPECT_TRUE(Find<QLabel>("LabelFissuracaoNBR")->text().contains("wk,lim (mm) = 0.3"));

  // A new class is a new input: the result is computed again once the change rests.
  Find<QComboBox>("ComboCAA")->setCurrentIndex(3);
  EXPECT_TRUE(QTest::qWaitFor([&] { return CrackCell(0, "wk,lim") == "0.2"; }, 10000));
  EXPECT_EQ(QSettings("Flexiscan", "Flexiscan").value("FissuracaoNBR/CAA").toInt(), 3);
  // Off, the block keeps its settings and hides its table.
  Find<QGroupBox>("GrupoFissuracaoNBR")->setChecked(false);
  EXPECT_FALSE(table->isVisible());
}

// On, "Verificação" judges the service rows on the NBR check with the service tab's class:
// wk_nbr and wk_lim follow ELS-D, and the typed limit no longer applies.
TEST_F(WindowCracks, TheCheckGainsItsColumnsWhenOn) {
  Find<QTabWidget>("PageControl1")->setCurrentIndex(4);
  auto* rows = Find<QTableView>("PlanCombinacoes")->model();
  const int columns = rows->columnCount();
  Find<QPushButton>("ButAdicionarLinha")->click();
  rows->setData(rows->index(0, 1), "ELS");
  rows->setData(rows->index(0, 3), "500");
  Find<QCheckBox>("CheckFissuracaoNBR")->setChecked(true);
  ASSERT_EQ(rows->columnCount(), columns + 2);
  EXPECT_EQ(rows->headerData(columns + 1, Qt::Horizontal).toString(), "wk,lim (mm)");
  EXPECT_FALSE(Find<QLineEdit>("EdtWkLim")->isEnabled());
  Click("ButVerificar");
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_NE(rows->index(0, columns).data().toString(), "");
  EXPECT_EQ(rows->index(0, columns + 1).data().toString(), "0.3");

  Find<QCheckBox>("CheckFissuracaoNBR")->setChecked(false);
  EXPECT_EQ(rows->columnCount(), columns);
  EXPECT_TRUE(Find<QLineEdit>("EdtWkLim")->isEnabled());
}

}  // namespace
}  // namespace flexiscan::app
