/*
 * Builds the widgets of the load combination check and keeps three things in step: the rows and
 * result texts in the form, the checks of the last run, and the chart. The table model shares the
 * form and the kept checks by reference, and row i means the same combination in all of them,
 * which SyncKeptChecks restores after a run. Settings go from widget to form to QSettings as they
 * change, and come back through RestoreSettings and then Push. Selecting or clicking a row draws
 * its envelope from the kept check on the section of that run, with charted_row_ sparing a redraw.
 * Work beyond the tab is handed to the callbacks in actions_.
 */
#include "app/design_check_view.h"

#include <algorithm>

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include "app/combination_table.h"
#include "app/file_dialogs.h"
#include "app/form_style.h"
#include "io/combinations_csv.h"
#include "io/text_file.h"
#include "model/number_text.h"

namespace flexiscan::app {

namespace {

// RestoreSettings, SaveSettings and AskCsvFile share this group. Under another name the values
// already stored would not be found, and the defaults would be used.
constexpr const char* kSettingsGroup = "Verificacao";

// The dialog is built once, as a child of the view, and reused, so a directory or file name set on
// it stays for its next opening. When saving, the suffix is added to a name typed without one;
// when opening, the file has to exist.
QFileDialog* CsvDialog(QWidget* parent, const char* name, const QString& title, bool save) {
  auto* dialog = new QFileDialog(parent, title, QString(), "CSV (*.csv *.txt)");
  dialog->setObjectName(name);
  dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  if (save)
    dialog->setDefaultSuffix("csv");
  else
    dialog->setFileMode(QFileDialog::ExistingFile);
  return dialog;
}

}  // namespace

// The base is initialised first, so it copies `run` before the actions are moved into actions_.
// Apart from `changed`, the callbacks are called without a test for being empty, and an empty
// std::function throws when called, so the caller has to set them. BuildTable comes after
// BuildSettings although ShowCrackCheck needs the table: the signals connected earlier must not
// fire before the constructor ends.
DesignCheckView::DesignCheckView(MainForm& form, ResultTab tab, DesignCheckActions actions)
    : TabView(tab, "MainSheetVerif", {.run = actions.run, .save_memo = {}}),
      form_(form),
      actions_(std::move(actions)) {
  // Laid out rather than placed: the table takes whatever height the rows above leave.
  Controls()->hide();
  // Relies on the base having installed a QVBoxLayout; the cast checks nothing at run time.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->setContentsMargins(16, 10, 16, 12);
  layout->setSpacing(6);
  BuildSettings(layout);
  BuildRowButtons(layout);
  BuildTable(layout);
  BuildDesign(layout);
  // The combination tables: CSV as spreadsheets write it. The results have a dialog of their
  // own, so that saving them never suggests the name of a combination table.
  DlgCsvOpen = CsvDialog(this, "DlgCsvOpen", "Importar combinações", false);
  DlgCsvSave = CsvDialog(this, "DlgCsvSave", "Exportar combinações", true);
  DlgResultsSave = CsvDialog(this, "DlgResultsSave", "Salvar resultados da verificação", true);
}

// The button is a child of the view but in no layout yet: the caller places it. `click` is a
// member of this class, so it takes no argument and the clicked signal's checked flag is dropped.
QPushButton* DesignCheckView::AddButton(const char* name, const QString& text,
                                        void (DesignCheckView::*click)()) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  button->setMinimumHeight(26);
  button->setMinimumWidth(button->sizeHint().width() + 12);  // the text clear of the edges
  connect(button, &QPushButton::clicked, this, click);
  return button;
}

void DesignCheckView::BuildSettings(QBoxLayout* layout) {
  // How the rows are judged.
  auto* settings = new QHBoxLayout;
  settings->addWidget(new QLabel("Modo ELU:", this));
  ComboModoVerif = new QComboBox(this);
  ComboModoVerif->setObjectName("ComboModoVerif");
  // The order carries the meaning: index 1 is the constant eccentricity, both where
  // ConnectSettings reads it and where Push sets it. The items are added before the signal is
  // connected, so the change to index 0 made by filling the list saves nothing.
  ComboModoVerif->addItems({"N constante", "excentricidade constante"});
  settings->addWidget(ComboModoVerif);
  // Its longest choice is cut short only in the narrowest window.
  ComboModoVerif->setMinimumWidth(80);
  settings->addSpacing(16);
  settings->addWidget(new QLabel("wk,lim (mm)", this));
  EdtWkLim = AddEdit(this, "EdtWkLim", &MainForm::EdtWkLim, 0, 0, 70);
  EdtWkLim->setFixedWidth(70);
  settings->addWidget(EdtWkLim);
  settings->addSpacing(8);
  CheckFissuracaoNBR = new QCheckBox("Fissuração NBR 6118", this);
  CheckFissuracaoNBR->setObjectName("CheckFissuracaoNBR");
  CheckFissuracaoNBR->setToolTip(
      "Julga as linhas ELS pela abertura de fissuras da NBR 6118 (17.3.3.2), com a CAA e o "
      "nível de protensão da aba \"Verificar Solic. ELS\", contra o limite da Tabela 13.4");
  settings->addWidget(CheckFissuracaoNBR);
  settings->addStretch();
  layout->addLayout(settings);

  auto* run = new QHBoxLayout;
  CheckExigirELSF = new QCheckBox("Exigir ELS-F", this);
  CheckExigirELSF->setObjectName("CheckExigirELSF");
  CheckExigirELSD = new QCheckBox("Exigir ELS-D", this);
  CheckExigirELSD->setObjectName("CheckExigirELSD");
  run->addWidget(CheckExigirELSF);
  run->addSpacing(12);
  run->addWidget(CheckExigirELSD);
  run->addStretch();
  auto* verify = new QPushButton("Verificar", this);
  verify->setObjectName("ButVerificar");
  verify->setMinimumHeight(26);
  verify->setMinimumWidth(verify->sizeHint().width() + 12);
  connect(verify, &QPushButton::clicked, this, [this] { actions_.run(); });
  run->addWidget(verify);
  run->addWidget(AddButton("ButSalvarVerif", "Salvar Resultados...",
                           &DesignCheckView::ButSalvarVerifClick));
  layout->addLayout(run);
  BuildStatus(layout);
  ConnectSettings();
}

void DesignCheckView::BuildStatus(QBoxLayout* layout) {
  layout->addWidget(new QLabel(kReminder, this));
  QProgressBar* progress = AddProgressBar(this, "ProgressBarVerif", &MainForm::ProgressBarVerif);
  progress->setFixedHeight(18);
  layout->addWidget(progress);
  QLabel* status = AddStatusLabel(this, "LabelStatusVerif", &MainForm::LabelStatusVerif, 0, 0);
  status->setMinimumHeight(22);
  layout->addWidget(status);
  auto* worst = new QLabel(this);
  worst->setObjectName("LabelPiorUtilizacao");
  worst->setWordWrap(true);
  worst->setFont(FormFont(12));
  layout->addWidget(AddLabel(worst, &MainForm::LabelPiorUtilizacao));
}

// The mode, ELS-F and ELS-D handlers write the form before they save, because SaveSettings takes
// those three from the form; the other way round the previous value would be remembered. The crack
// check and the limit are read from their widgets instead.
void DesignCheckView::ConnectSettings() {
  connect(ComboModoVerif, &QComboBox::currentIndexChanged, this, [this](int index) {
    form_.ModoExcentricidade = index == 1;
    SaveSettings();
  });
  connect(CheckExigirELSF, &QCheckBox::toggled, this, [this](bool checked) {
    form_.CheckExigirELSF = checked;
    SaveSettings();
  });
  connect(CheckExigirELSD, &QCheckBox::toggled, this, [this](bool checked) {
    form_.CheckExigirELSD = checked;
    SaveSettings();
  });
  // Emitted on Enter or when the field loses the focus, so a half-typed limit is not stored.
  connect(EdtWkLim, &QLineEdit::editingFinished, this, &DesignCheckView::SaveSettings);
  connect(CheckFissuracaoNBR, &QCheckBox::toggled, this, &DesignCheckView::CrackCheckToggled);
  // The check box is the source of this flag: pulling sets it in the form again, whatever the form
  // held in the meantime.
  AddPull([this](MainForm& form) {
    form.check_cracks_nbr_on = CheckFissuracaoNBR->isChecked();
    form.wk_lim_overrides_class = false;  // the limit typed is the memo's, the class gives NBR's
  });
}

// The path of a click by the user. RestoreSettings calls ShowCrackCheck directly, so that
// restoring neither saves nor reports a changed setting.
void DesignCheckView::CrackCheckToggled(bool on) {
  ShowCrackCheck(on);
  SaveSettings();
  if (actions_.changed) actions_.changed();
}

// Needs the table, so it can run only once BuildTable has. The columns are fitted last because
// FitColumns goes by the columns the model has at that moment.
void DesignCheckView::ShowCrackCheck(bool on) {
  form_.check_cracks_nbr_on = on;
  // The class's limit judges the service rows: the limit typed is left to the memo's wk,1.
  EdtWkLim->setEnabled(!on);
  combination_model_->ShowNbrCrackColumns(on);
  FitColumns(true);
}

void DesignCheckView::BuildRowButtons(QBoxLayout* layout) {
  auto* rows = new QHBoxLayout;
  rows->addWidget(AddButton("ButAdicionarLinha", "Adicionar linha",
                            &DesignCheckView::ButAdicionarLinhaClick));
  rows->addWidget(AddButton("ButRemoverLinhas", "Remover linhas",
                            &DesignCheckView::ButRemoverLinhasClick));
  rows->addStretch();
  rows->addWidget(
      AddButton("ButImportarCsv", "Importar CSV...", &DesignCheckView::ButImportarCsvClick));
  rows->addWidget(
      AddButton("ButExportarCsv", "Exportar CSV...", &DesignCheckView::ButExportarCsvClick));
  layout->addLayout(rows);
}

void DesignCheckView::BuildDesign(QBoxLayout* layout) {
  auto* row = new QHBoxLayout;
  auto* design = new QPushButton("Dimensionar", this);
  design->setObjectName("ButDimensionar");
  design->setMinimumHeight(26);
  design->setToolTip("A menor armadura, na distribuição das barras digitadas, que verifica todas "
                     "as combinações da tabela, com os limites da NBR 6118");
  connect(design, &QPushButton::clicked, this, [this] { actions_.design(); });
  row->addWidget(design);
  row->addWidget(new QLabel("Elemento:", this));
  ComboElemento = new QComboBox(this);
  ComboElemento->setObjectName("ComboElemento");
  ComboElemento->addItems({"Pilar", "Viga"});
  row->addWidget(ComboElemento);
  row->addWidget(new QLabel("Barras:", this));
  QLineEdit* bars = AddEdit(this, "EdtBarras", &MainForm::EdtBarras, 0, 0, 90);
  bars->setFixedWidth(90);
  bars->setPlaceholderText("todas");
  // Enter there designs, rather than checks.
  disconnect(bars, &QLineEdit::returnPressed, nullptr, nullptr);
  // Has to follow the disconnect above, which drops every receiver of the signal and would take
  // this one too.
  connect(bars, &QLineEdit::returnPressed, this, [this] { actions_.design(); });
  bars->setToolTip("As barras que podem mudar, numeradas como na tabela: 1,2,5-8; vazio: todas");
  row->addWidget(bars);
  row->addStretch();
  layout->addLayout(row);
  // A second row, so that the tab is no wider than its settings make it.
  row = new QHBoxLayout;
  CheckBitolas = new QCheckBox("Bitolas usuais", this);
  CheckBitolas->setObjectName("CheckBitolas");
  // Neither this box nor the element list is among the remembered settings: a new view starts with
  // usual diameters and "Pilar".
  CheckBitolas->setChecked(true);
  CheckBitolas->setToolTip("Escolhe barras reais da série usual da NBR 7480 (5 a 40 mm)");
  row->addWidget(CheckBitolas);
  row->addStretch();
  ButAplicarDimensionamento = new QPushButton("Aplicar à seção", this);
  ButAplicarDimensionamento->setObjectName("ButAplicarDimensionamento");
  ButAplicarDimensionamento->setMinimumHeight(26);
  ButAplicarDimensionamento->setEnabled(false);
  connect(ButAplicarDimensionamento, &QPushButton::clicked, this,
          [this] { actions_.apply_design(); });
  row->addWidget(ButAplicarDimensionamento);
  layout->addLayout(row);
  // Index 1 is "Viga", from the order in which the items were added.
  AddPull([this](MainForm& form) {
    form.ElementoViga = ComboElemento->currentIndex() == 1;
    form.CheckBitolas = CheckBitolas->isChecked();
  });
  QProgressBar* progress =
      AddProgressBar(this, "ProgressBarDimensionar", &MainForm::ProgressBarDimensionar);
  progress->setFixedHeight(14);
  layout->addWidget(progress);
  QLabel* status =
      AddStatusLabel(this, "LabelStatusDimensionar", &MainForm::LabelStatusDimensionar, 0, 0);
  status->setFont(FormFont(11));
  layout->addWidget(status);
  // Nothing here adds the memo to the layout: AddMemo is relied on to have put it last. The lines
  // below address it as the last item, so no other widget may be added in between.
  QPlainTextEdit* memo = AddMemo("MemoDimensionamento", &MainForm::MemoDimensionamento, false);
  memo->setFixedHeight(130);
  // The table keeps the height; the memo lines up with it, within this tab's own margins.
  layout->setStretch(layout->count() - 1, 0);
  // An item that holds a widget rather than a nested layout gives null here, and then there are no
  // inner margins to clear.
  if (QLayout* fill = layout->itemAt(layout->count() - 1)->layout())
    fill->setContentsMargins(0, 0, 0, 0);
}

void DesignCheckView::OfferDesign(bool applicable) {
  ButAplicarDimensionamento->setEnabled(applicable);
}

void DesignCheckView::BuildTable(QBoxLayout* layout) {
  // A refused cell is reported once its editor has closed, not from inside its commit.
  combination_model_ = new CombinationTableModel(
      form_, kept_checks_,
      [this](const QString& text) {
        // A zero timer fires from the event loop, after the current commit has returned. The text
        // is captured by value because the reference would be gone by then, and `this` as context
        // cancels the call if the view is destroyed first.
        QTimer::singleShot(0, this, [this, text] { actions_.report_error(text); });
      },
      this);
  PlanCombinacoes = new CombinationView(combination_model_, this);
  PlanCombinacoes->setObjectName("PlanCombinacoes");
  PlanCombinacoes->setFont(FormFont(10));
  PlanCombinacoes->horizontalHeader()->setFont(FormFont(10));
  PlanCombinacoes->horizontalHeader()->setStyleSheet("QHeaderView::section { padding: 0px 3px; }");
  layout->addWidget(PlanCombinacoes, 1);
  FitColumns(false);
  // A click on a title sorts the rows by that column; none is sorted until then.
  PlanCombinacoes->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // Turning sorting on sorts at once by the indicator's section, which is why the indicator is
  // moved to -1 before this line.
  PlanCombinacoes->setSortingEnabled(true);

  // The summary line follows the rows: an edited row's result no longer counts.
  auto rows_changed = [this] {
    // Forgetting the charted row makes the next selection or click draw again, even on the same
    // row number, which may now hold another combination or no result.
    charted_row_ = -1;
    actions_.rows_changed();
  };
  connect(combination_model_, &QAbstractItemModel::dataChanged, this, rows_changed);
  connect(combination_model_, &QAbstractItemModel::rowsRemoved, this, rows_changed);
  connect(combination_model_, &QAbstractItemModel::modelReset, this, rows_changed);
  connect(PlanCombinacoes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            ShowRowChart(current.row());
            actions_.selection_changed();
          });
  // Clicking the row that is already current emits no currentRowChanged, so this brings its
  // envelope back after ChartTakenOver or an edit. When a click also changes the row both signals
  // arrive, and once the row is drawn the second call returns early.
  connect(PlanCombinacoes, &QTableView::clicked, this,
          [this](const QModelIndex& index) { ShowRowChart(index.row()); });
}

// Goes by the current cell, not by the extent of the selection. There is no plane without a
// current row, for a row beyond the kept checks or without one, or when the angle or either strain
// is absent.
std::optional<StrainPlaneInput> DesignCheckView::SelectedPlane() const {
  const int row = PlanCombinacoes->currentIndex().row();
  if (row < 0 || static_cast<size_t>(row) >= kept_checks_.size() || !kept_checks_[row])
    return std::nullopt;
  const CombinationCheck& check = *kept_checks_[row];
  if (!check.Angulo || !check.Eps1 || !check.Eps2) return std::nullopt;
  return StrainPlaneInput{*check.Angulo, *check.Eps1, *check.Eps2};
}

void DesignCheckView::TakeRun(const DesignCheckTabRun& run, const SectionModel& model) {
  // Checks and section are replaced together, so an envelope is drawn on the section its check was
  // made on. A run that did not report leaves both as they were; SyncKeptChecks then drops the
  // checks whose result row is empty.
  if (run.reported) {
    kept_checks_.assign(run.checks.begin(), run.checks.end());
    checked_model_ = model;
  }
  SyncKeptChecks();
  charted_row_ = -1;
  FitColumns(true);
  SaveSettings();
}

// Replace takes its rows by value, so it works on a copy even though it is handed the form's own
// table.
void DesignCheckView::ClearResults() {
  charted_row_ = -1;
  // The combinations stay (they are the window's), their results go, and so does a design.
  combination_model_->Replace(form_.Combinacoes);
  OfferDesign(false);
}

void DesignCheckView::DiscardRows() { combination_model_->Replace({}); }

// The blockers last to the end of the function. Without them setting a widget would run its
// handler, and the values of an opened project would be saved as the remembered settings. The
// crack check is not pushed, since the view and not the form keeps it.
void DesignCheckView::Push() {
  const QSignalBlocker mode_quiet(ComboModoVerif);
  ComboModoVerif->setCurrentIndex(form_.ModoExcentricidade ? 1 : 0);
  const QSignalBlocker f_quiet(CheckExigirELSF);
  CheckExigirELSF->setChecked(form_.CheckExigirELSF);
  const QSignalBlocker d_quiet(CheckExigirELSD);
  CheckExigirELSD->setChecked(form_.CheckExigirELSD);
  combination_model_->Resync();
}

void DesignCheckView::FitColumns(bool to_contents) {
  // Room for typical numbers in the input columns; the reason gets the most.
  static constexpr int kWidths[] = {110, 42, 60, 72, 72, 62, 150, 70, 64, 80,
                                    80,  64, 56, 56, 70, 46, 46,  70, 70};
  // One width per possible column, the crack columns included: a column added without a width
  // stops the build instead of reading past the array.
  static_assert(std::size(kWidths) == kCheckColumns.size() + kNbrCrackColumns.size());
  QHeaderView* titles = PlanCombinacoes->horizontalHeader();
  const QFontMetrics metrics(titles->font());
  for (int c = 0; c < combination_model_->columnCount(); ++c) {
    const QString title =
        combination_model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // For example, a result column with base width 70 and a title 80 pixels wide gets max(70, 92)
    // = 92. Cells needing 85 leave it at 92, cells needing 200 widen it to 200, and cells needing
    // 400 are held to 320. Input columns do not follow their cells.
    int width = std::max(kWidths[c], metrics.horizontalAdvance(title) + 12);
    if (to_contents && c >= static_cast<int>(kFirstResultColumn))
      width = std::max(width, std::min(PlanCombinacoes->ContentWidth(c), 320));
    titles->resizeSection(c, width);
  }
}

// The mode, ELS-F and ELS-D go into the form alone, and it takes a Push to show them in the
// widgets. The crack check is set in its box here, because Push leaves it out.
void DesignCheckView::RestoreSettings() {
  QSettings settings("Flexiscan", "Flexiscan");
  settings.beginGroup(kSettingsGroup);
  form_.ModoExcentricidade = settings.value("ModoExcentricidade", false).toBool();
  form_.CheckExigirELSF = settings.value("ExigirELSF", false).toBool();
  form_.CheckExigirELSD = settings.value("ExigirELSD", false).toBool();
  const bool cracks_nbr = settings.value("FissuracaoNBR", false).toBool();
  {
    // Unblocked, ticking the box would reach SaveSettings through CrackCheckToggled, and the limit
    // now in the field would overwrite the stored one before it is read below.
    const QSignalBlocker quiet(CheckFissuracaoNBR);  // restoring is no change
    CheckFissuracaoNBR->setChecked(cracks_nbr);
  }
  // Called for false as well, so that the form's flag, the limit field and the columns agree with
  // the box from the start.
  ShowCrackCheck(cracks_nbr);
  // Kept with the decimal point, shown in the locale's form.
  if (settings.contains("WkLim")) {
    try {
      const double wk_lim = ParseNumber(settings.value("WkLim").toString().toStdString());
      // A negative limit is passed over, and so is NaN, for which this comparison is false.
      if (wk_lim >= 0) form_.EdtWkLim = FloatToText(wk_lim, form_.DecimalSeparator);
    } catch (const ConversionError&) {
      // A damaged setting: the start-up value stays.
    }
  }
  const QString folder = settings.value("PastaCsv").toString();
  const QString file = settings.value("ArquivoCsv").toString();
  if (!folder.isEmpty()) {
    for (QFileDialog* dialog : {DlgCsvOpen, DlgCsvSave, DlgResultsSave})
      dialog->setDirectory(folder);
  }
  if (!file.isEmpty()) {
    for (QFileDialog* dialog : {DlgCsvOpen, DlgCsvSave}) dialog->selectFile(file);
  }
}

// Writes the whole group whichever setting changed, so the form and the widgets must both be up to
// date when it is called.
void DesignCheckView::SaveSettings() {
  QSettings settings("Flexiscan", "Flexiscan");
  settings.beginGroup(kSettingsGroup);
  settings.setValue("ModoExcentricidade", form_.ModoExcentricidade);
  settings.setValue("ExigirELSF", form_.CheckExigirELSF);
  settings.setValue("ExigirELSD", form_.CheckExigirELSD);
  settings.setValue("FissuracaoNBR", CheckFissuracaoNBR->isChecked());
  try {
    // Read with the locale's separator but written with the default one, which RestoreSettings
    // parses, so the stored limit survives a change of locale.
    const double wk_lim = ParseNumber(EdtWkLim->text().toStdString(), form_.DecimalSeparator);
    if (wk_lim >= 0) settings.setValue("WkLim", QString::fromStdString(FloatToText(wk_lim)));
  } catch (const ConversionError&) {
    // Not a limit: the one remembered stays.
  }
}

// On cancelling nothing is remembered. A results file passes on its folder but not its name, so
// the combination dialogs go on proposing the last table. The path is stored before the caller
// reads or writes the file, so it is remembered even if that fails.
QString DesignCheckView::AskCsvFile(QFileDialog* dialog) {
  if (dialog == DlgResultsSave) ProposeProjectName(dialog, "csv");
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
  const QString path = dialog->selectedFiles().first();
  const QString folder = QFileInfo(path).absolutePath();
  QSettings settings("Flexiscan", "Flexiscan");
  settings.beginGroup(kSettingsGroup);
  settings.setValue("PastaCsv", folder);
  // Every dialog opens in the last folder used; the combination dialogs on the last table.
  for (QFileDialog* other : {DlgCsvOpen, DlgCsvSave, DlgResultsSave}) {
    if (other != dialog) other->setDirectory(folder);
  }
  if (dialog != DlgResultsSave) {
    settings.setValue("ArquivoCsv", path);
    for (QFileDialog* other : {DlgCsvOpen, DlgCsvSave}) {
      if (other != dialog) other->selectFile(path);
    }
  }
  return path;
}

void DesignCheckView::SaveCsv(const QString& path, const std::string& contents) {
  try {
    // encodeName turns the path into the bytes the file system expects, so that names with accents
    // work. A failed write throws, which skips showing the file and leads to the report.
    WriteFileAtomically(QFile::encodeName(path).toStdString(), contents);
    ShowWrittenFile(this, path);
  } catch (const std::exception& failure) {
    actions_.report_error("Nada foi salvo. " + QString::fromUtf8(failure.what()));
  }
}

// Brings results and checks to one entry per combination, which code indexing them by row relies
// on. With three rows and an empty result for row 1, the checks of rows 0 and 2 stay and that of
// row 1 is dropped.
void DesignCheckView::SyncKeptChecks() {
  const size_t rows = form_.Combinacoes.size();
  form_.ResultadosVerificacao.resize(rows);
  kept_checks_.resize(rows);
  for (size_t i = 0; i < rows; ++i)
    if (form_.ResultadosVerificacao[i].empty()) kept_checks_[i].reset();
}

void DesignCheckView::ButAdicionarLinhaClick() {
  combination_model_->AppendRow();
  const QModelIndex added = combination_model_->index(combination_model_->rowCount() - 1, 0);
  PlanCombinacoes->setCurrentIndex(added);
  PlanCombinacoes->scrollTo(added);
  PlanCombinacoes->setFocus();
}

// Finding the runs needs SelectedRows in ascending order without repeats. With rows 1, 2 and 5
// selected, the first pass removes one row at 5 and the second removes two at 1. With nothing
// selected the loop does not start.
void DesignCheckView::ButRemoverLinhasClick() {
  const std::vector<int> rows = PlanCombinacoes->SelectedRows();
  // From the last run of rows up, so that the rows still to go keep their numbers.
  for (size_t end = rows.size(); end > 0;) {
    size_t begin = end - 1;
    while (begin > 0 && rows[begin - 1] == rows[begin] - 1) --begin;
    combination_model_->RemoveRows(rows[begin], static_cast<int>(end - begin));
    end = begin;
  }
}

void DesignCheckView::ButImportarCsvClick() {
  const QString path = AskCsvFile(DlgCsvOpen);
  if (path.isEmpty()) return;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    actions_.report_error(QString("Não foi possível abrir o arquivo '%1'.").arg(path));
    return;
  }
  const QByteArray bytes = file.readAll();
  Combinations rows;
  try {
    // Parsed into a local table first: an error leaves through the catch before Replace, so the
    // rows on screen are untouched. The view points into `bytes`, which has to live until the call
    // returns.
    rows =
        ReadCombinationsCsv(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  } catch (const CombinationsCsvError& error) {
    actions_.report_error(
        QString("O arquivo '%1' não foi importado, a tabela ficou como estava.\n%2")
            .arg(QFileInfo(path).fileName(), QString::fromUtf8(error.what())));
    return;
  }
  combination_model_->Replace(std::move(rows));
  // The results went with the old rows, so the result columns return to their base widths.
  FitColumns(false);
  // The chart drew a row of the table replaced.
  static_cast<ChartForm&>(form_) = ChartForm{};
  // Told after the assignment above, which goes through the ChartForm part and so resets the
  // chart's members while the rest of the form keeps its values.
  actions_.chart_changed();
}

void DesignCheckView::ButExportarCsvClick() {
  // Tested before the dialog opens, so that no path is asked for or remembered when there is
  // nothing to write.
  if (form_.Combinacoes.empty()) {
    actions_.report_error("Nenhuma combinação na tabela: nada foi salvo.");
    return;
  }
  const QString path = AskCsvFile(DlgCsvSave);
  if (path.isEmpty()) return;
  SaveCsv(path, WriteCombinationsCsv(form_.Combinacoes, form_.DecimalSeparator == ','));
}

void DesignCheckView::ButSalvarVerifClick() {
  const auto& results = form_.ResultadosVerificacao;
  // Also true for an empty list, so a table that was never checked gets the same message as one
  // whose results were all cleared.
  if (std::none_of(results.begin(), results.end(), [](const auto& row) { return !row.empty(); })) {
    actions_.report_error("Nenhum resultado para salvar: clique em Verificar. Nada foi salvo.");
    return;
  }
  const QString path = AskCsvFile(DlgResultsSave);
  if (path.isEmpty()) return;
  SaveCsv(path, CheckResultsCsv(form_, form_));
}

// Row -1, which an invalid index gives, and the row already charted are left alone. The size tests
// cover rows for which no check is kept yet.
void DesignCheckView::ShowRowChart(int row) {
  if (row < 0 || row == charted_row_) return;
  const auto r = static_cast<size_t>(row);
  if (r >= form_.Combinacoes.size() || r >= kept_checks_.size()) return;
  if (!kept_checks_[r] || form_.Combinacoes[r].tipo != CombinationType::ELU) {
    // A service row, or a row without a result, has no envelope: the chart shows no other
    // row's (the drawing shows the service plane).
    static_cast<ChartForm&>(form_) = ChartForm{};
    // Recorded although nothing is drawn, so that further clicks on this row do not clear the
    // chart again.
    charted_row_ = row;
    actions_.chart_changed();
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QString error;
  try {
    ChartCombination(checked_model_, form_, form_.Combinacoes[r], *kept_checks_[r]);
    // Reached only if the drawing succeeded: after a failure the row does not count as charted,
    // and selecting it again makes another attempt.
    charted_row_ = row;
  } catch (const std::exception& failure) {
    error = QString::fromUtf8(failure.what());
  }
  // Each override has to be matched by one restore. Holding the error text until after this line
  // keeps the wait cursor from staying on while the error is reported.
  QApplication::restoreOverrideCursor();
  actions_.chart_changed();
  if (!error.isEmpty()) actions_.report_error(error);
}

}  // namespace flexiscan::app
