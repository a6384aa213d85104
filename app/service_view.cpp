/*
 * Builds the service-load tab and its crack-check block, whose settings live in QSettings.
 * Changing a combo or a number saves the settings and calls the tab's changed action;
 * PullCrackSettings copies them into the form. ShowCracks fills the table and prepares the verdict
 * twice, coloured and plain, and ShowVerdict picks one by the memo's text colour. An event filter
 * on the memo keeps that choice current, and emptying the memo clears the block.
 */
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSettings>
#include <QTableWidget>

#include "app/form_style.h"
#include "app/tab_views.h"
#include "model/number_text.h"
#include "tabs/nbr_cracks.h"

namespace flexiscan::app {

namespace {

// The crack check's settings, which the project file cannot hold; "Verificação" reads them too.
constexpr const char* kCrackSettingsGroup = "FissuracaoNBR";

// Both widgets belong to the parent; the row only places them. No signal is connected yet, so
// filling the list cannot reach CrackSettingChanged.
QComboBox* AddChoice(QWidget* parent, QBoxLayout* row, const char* name, const QString& title,
                     const QStringList& items, const QString& tip) {
  auto* label = new QLabel(title, parent);
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->addItems(items);
  combo->setToolTip(tip);
  // As wide as the longest choice where there is room; a narrow window may cut it short.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  combo->setMinimumWidth(48);
  label->setToolTip(tip);
  row->addWidget(label);
  row->addWidget(combo);
  return combo;
}

// The edit takes any text: whether it is a number is judged only when it is read.
QLineEdit* AddNumber(QWidget* parent, QBoxLayout* row, const char* name, const QString& title,
                     const QString& tip) {
  auto* label = new QLabel(title, parent);
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFixedWidth(48);
  edit->setToolTip(tip);
  label->setToolTip(tip);
  row->addWidget(label);
  row->addWidget(edit);
  return edit;
}

// A remembered number, kept with the decimal point and shown in the locale's form.
QString RememberedNumber(const QSettings& settings, const char* key, double start_up) {
  double value = start_up;
  try {
    // The stored text is parsed without the locale's separator, matching what RememberNumber
    // writes. A key that was never stored leaves the start-up value.
    if (settings.contains(key)) value = ParseNumber(settings.value(key).toString().toStdString());
  } catch (const ConversionError&) {
    // A damaged setting: the start-up value.
  }
  return QString::fromStdString(FloatToText(value, LocaleDecimalSeparator()));
}

// Reads the edit with the locale's separator and stores the number without it, so the setting
// survives a change of locale: 2,25 typed under a comma locale is kept with a point.
void RememberNumber(QSettings& settings, const char* key, const QLineEdit* edit) {
  try {
    settings.setValue(key, QString::fromStdString(FloatToText(
                               ParseNumber(edit->text().toStdString(), LocaleDecimalSeparator()))));
  } catch (const ConversionError&) {
    // Not a number: the run refuses it and the one remembered stays.
  }
}

// The verdict and the cracking moment under the table, the verdict in its colour unless the
// result is out of date.
QString VerdictText(const NbrCrackCheck& check, char sep, bool coloured) {
  QStringList lines;
  if (!check.Eps1) lines << QString::fromStdString(check.motivo).toHtmlEscaped();
  for (const std::string& line : NbrCrackVerdictLines(check, sep)) {
    // Escaped before any tag is put round it, so a "<" in the text shows as a character. The
    // comparisons below use the raw line, because they look for exact texts of the check.
    QString text = QString::fromStdString(line).toHtmlEscaped();
    if (!coloured) {
      // greyed with the memo
    } else if (check.atende && line == (*check.atende ? "ATENDE" : "NÃO ATENDE"))
      text = QString("<b style=\"color:%1\">%2</b>")
                 .arg(*check.atende ? "#146e28" : "#c80000", text);
    else if (line == check.aviso)
      text = "<span style=\"color:#b45000\">" + text + "</span>";
    lines << text;
  }
  // The cracking moment comes last and takes no colour of its own, even when the check has no
  // Eps1.
  lines << QString::fromStdString(NbrCrackingMomentLine(check, sep)).toHtmlEscaped();
  return lines.join("<br>");
}

}  // namespace

ServiceView::ServiceView(ResultTab tab, TabActions actions)
    : TabView(tab, "MainSheetProcurar2", std::move(actions)) {
  PlacedControls* c = Controls();
  PlaceUnit(PlaceLabel(c, "N", 16, 12), "(kN)");
  AddEdit(c, "EdtELSNd", &MainForm::EdtELSNd, 16, 30);
  PlaceUnit(PlaceLabel(c, "Mxx", 140, 12), "(kN.cm)");
  AddEdit(c, "EdtELSMxx", &MainForm::EdtELSMxx, 140, 30);
  PlaceUnit(PlaceLabel(c, "Myy", 264, 12), "(kN.cm)");
  AddEdit(c, "EdtELSMyy", &MainForm::EdtELSMyy, 264, 30);
  AddRunButton("ButCalc2", 408, 28);
  c->Stretch(AddStatusLabel(c, "LabelStatusProcurar2", &MainForm::LabelStatusProcurar2, 16, 62));
  AddSaveButton("ButSaveResultsELS", "Salvar resultados...", &MainForm::MemoProcurar2, 90);
  c->FitHeight();
  // BuildCrackBlock runs as an argument here, so the block's widgets exist before memo_ is set;
  // code in it must not use memo_ directly.
  memo_ = AddMemo("MemoProcurar2", &MainForm::MemoProcurar2, true, BuildCrackBlock());
  memo_->installEventFilter(this);
  // A memo emptied (a project opened, "Novo") takes the block's result with it.
  connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
    // The separator is irrelevant here: without a check no number is written.
    if (memo_->document()->isEmpty()) ShowCracks(nullptr, '.');
  });
  // Needs the block's combos and edits, so it must follow the AddMemo call above.
  RestoreCrackSettings();
  AddPull([this](MainForm& form) { PullCrackSettings(form); });
}

// The check box in the group's title is the block's switch: CracksShown reports it, ShowCrackTable
// shows or hides the table by it, and it is stored under "Mostrar". Qt disables the settings
// inside while the box is unchecked.
QWidget* ServiceView::BuildCrackBlock() {
  GrupoFissuracaoNBR = new QGroupBox("Fissuração — NBR 6118", this);
  GrupoFissuracaoNBR->setObjectName("GrupoFissuracaoNBR");
  GrupoFissuracaoNBR->setCheckable(true);
  GrupoFissuracaoNBR->setToolTip(
      "Abertura de fissuras no estádio II (NBR 6118, 17.3.3.2) e limites da Tabela 13.4");
  auto* layout = new QVBoxLayout(GrupoFissuracaoNBR);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->setSpacing(4);
  AddCrackSettings(GrupoFissuracaoNBR, layout);

  // The column count comes from the title list, so titles and columns cannot drift apart; rows are
  // added by ShowCracks.
  TabelaFissuracaoNBR = new QTableWidget(0, kNbrCrackTableColumns.size(), GrupoFissuracaoNBR);
  TabelaFissuracaoNBR->setObjectName("TabelaFissuracaoNBR");
  QStringList titles;
  // Units under the titles: the numbers, not the titles, set the widths.
  for (const char* title : kNbrCrackTableColumns)
    titles << QString::fromUtf8(title).replace(" (", "\n(");
  TabelaFissuracaoNBR->setHorizontalHeaderLabels(titles);
  TabelaFissuracaoNBR->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TabelaFissuracaoNBR->verticalHeader()->hide();
  TabelaFissuracaoNBR->verticalHeader()->setDefaultSectionSize(20);
  TabelaFissuracaoNBR->horizontalHeader()->setStretchLastSection(true);
  // A size smaller than the memo's: the ten columns fit the tab of the start-up window.
  TabelaFissuracaoNBR->setFont(FormFont(9));
  TabelaFissuracaoNBR->horizontalHeader()->setFont(FormFont(9));
  layout->addWidget(TabelaFissuracaoNBR, 1);
  LabelFissuracaoNBR = new QLabel(GrupoFissuracaoNBR);
  LabelFissuracaoNBR->setObjectName("LabelFissuracaoNBR");
  LabelFissuracaoNBR->setWordWrap(true);
  LabelFissuracaoNBR->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(LabelFissuracaoNBR);

  // Toggling saves the switch but, unlike the settings inside the block, does not call the changed
  // action.
  connect(GrupoFissuracaoNBR, &QGroupBox::toggled, this, [this] {
    ShowCrackTable();
    SaveCrackSettings();
  });
  return GrupoFissuracaoNBR;
}

// The entries of each combo must stand in the order of its enum's values. The index is what
// QSettings stores and what PullCrackSettings casts to the enum, so inserting an entry in the
// middle would also change the meaning of settings already stored.
void ServiceView::AddCrackSettings(QWidget* block, QBoxLayout* layout) {
  // Two rows, so that the level's full name fits the narrowest tab.
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  ComboCAA = AddChoice(block, row, "ComboCAA", "CAA", {"I", "II", "III", "IV"},
                       "Classe de agressividade ambiental (NBR 6118, Tabela 6.1): com o nível "
                       "de protensão, dá o limite wk,lim da Tabela 13.4");
  QStringList levels;
  for (auto level : {PrestressLevel::None, PrestressLevel::Partial, PrestressLevel::Limited,
                     PrestressLevel::Complete})
    levels << QString::fromUtf8(PrestressLevelText(level));
  ComboProtensao = AddChoice(block, row, "ComboProtensao", "Nível", levels,
                             "Nível de protensão (NBR 6118, Tabela 13.4); nos níveis 2 e 3 "
                             "valem o ELS-F e o ELS-D das solicitações dadas");
  row->addStretch();
  layout->addLayout(row);
  row = new QHBoxLayout;
  row->setSpacing(6);
  EdtAlfaE = AddNumber(block, row, "EdtAlfaE", "αe", "Es/Ec do estádio II (NBR 6118, 17.3.3.2)");
  EdtEta1 = AddNumber(block, row, "EdtEta1", "η1",
                      "Coeficiente de conformação das barras passivas (NBR 6118, 9.3.2.1): "
                      "2,25 nervuradas, 1,4 entalhadas, 1,0 lisas");
  row->addSpacing(6);
  const char sep = LocaleDecimalSeparator();
  // Puts the factor in the locale's form, "1,5 retangular" with a comma for example. These numbers
  // are captions only: the form receives the chosen index, not the factor.
  auto alpha = [sep](double value, const char* shape) {
    return QString::fromStdString(FloatToText(value, sep)) + " " + shape;
  };
  ComboForma = AddChoice(block, row, "ComboForma", "α de Mr",
                         {"automático", alpha(1.5, "retangular"), alpha(1.2, "T"),
                          alpha(1.3, "I")},
                         "Fator α do momento de fissuração (NBR 6118, 17.3.1): 1,5 retangular; "
                         "1,2 T ou duplo T; 1,3 I ou T invertido; automático: 1,5 para um "
                         "retângulo, 1,2 para outras formas");
  row->addStretch();
  layout->addLayout(row);
  for (QComboBox* combo : {ComboCAA, ComboProtensao, ComboForma})
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { CrackSettingChanged(); });
  for (QLineEdit* edit : {EdtAlfaE, EdtEta1}) {
    // textEdited fires for the user's typing but not for setText, which is why
    // RestoreCrackSettings needs no blocker for the edits. The combos' signal also fires for
    // changes made by code, so they are blocked there.
    connect(edit, &QLineEdit::textEdited, this, [this] { CrackSettingChanged(); });
    RunOnEnter(edit);
  }
}

// Saving comes first, so the stored settings are already up to date when the changed action runs.
// The action may be unset and is then skipped.
void ServiceView::CrackSettingChanged() {
  SaveCrackSettings();
  if (Actions().changed) Actions().changed();
}

void ServiceView::RestoreCrackSettings() {
  QSettings settings("Flexiscan", "Flexiscan");
  settings.beginGroup(kCrackSettingsGroup);
  // A default-constructed form supplies the start-up values, so they are not repeated here.
  const NbrCrackForm start_up;
  // Restoring is no change: nothing is saved back or marked meanwhile.
  const QSignalBlocker quiet_caa(ComboCAA), quiet_level(ComboProtensao), quiet_shape(ComboForma),
      quiet_block(GrupoFissuracaoNBR);
  auto index = [&settings](QComboBox* combo, const char* key, int start) {
    // An index outside the list gives the start value: with four entries 0 to 3 are accepted,
    // while -1 or 7 is replaced. A stored text that is no integer reads as 0, the first entry.
    const int remembered = settings.value(key, start).toInt();
    combo->setCurrentIndex(remembered >= 0 && remembered < combo->count() ? remembered : start);
  };
  index(ComboCAA, "CAA", static_cast<int>(start_up.caa));
  index(ComboProtensao, "Protensao", static_cast<int>(start_up.protensao));
  index(ComboForma, "Forma", static_cast<int>(start_up.forma));
  EdtAlfaE->setText(RememberedNumber(settings, "AlfaE", ParseNumber(start_up.EdtAlfaE)));
  EdtEta1->setText(RememberedNumber(settings, "Eta1", ParseNumber(start_up.EdtEta1)));
  GrupoFissuracaoNBR->setChecked(settings.value("Mostrar", false).toBool());
  // The blocker silenced the toggled signal, so the visibility is brought in step by hand.
  ShowCrackTable();
}

void ServiceView::ShowCrackTable() {
  // Off, the block shrinks to its settings and the memo takes the room.
  const bool on = GrupoFissuracaoNBR->isChecked();
  TabelaFissuracaoNBR->setVisible(on);
  LabelFissuracaoNBR->setVisible(on);
  // Maximum caps the block's height at its size hint; Preferred lets it grow with the table.
  GrupoFissuracaoNBR->setSizePolicy(QSizePolicy::Preferred,
                                    on ? QSizePolicy::Preferred : QSizePolicy::Maximum);
}

// Rewrites the whole group on each change. An edit that holds no number keeps its stored value,
// while the other settings are still saved.
void ServiceView::SaveCrackSettings() const {
  QSettings settings("Flexiscan", "Flexiscan");
  settings.beginGroup(kCrackSettingsGroup);
  settings.setValue("Mostrar", GrupoFissuracaoNBR->isChecked());
  settings.setValue("CAA", ComboCAA->currentIndex());
  settings.setValue("Protensao", ComboProtensao->currentIndex());
  settings.setValue("Forma", ComboForma->currentIndex());
  RememberNumber(settings, "AlfaE", EdtAlfaE);
  RememberNumber(settings, "Eta1", EdtEta1);
}

// Copies the widgets into the form and changes nothing else. The two numbers go over as typed, in
// the locale's form and unparsed, so a bad one is met by the run and not here.
void ServiceView::PullCrackSettings(MainForm& form) const {
  NbrCrackForm& cracks = form.service_cracks_nbr;
  cracks.caa = static_cast<ExposureClass>(ComboCAA->currentIndex());
  cracks.protensao = static_cast<PrestressLevel>(ComboProtensao->currentIndex());
  cracks.forma = static_cast<SectionShape>(ComboForma->currentIndex());
  cracks.EdtAlfaE = EdtAlfaE->text().toStdString();
  cracks.EdtEta1 = EdtEta1->text().toStdString();
  // "Verificação" judges its service rows with the same settings.
  form.check_cracks_nbr = cracks;
}

bool ServiceView::CracksShown() const { return GrupoFissuracaoNBR->isChecked(); }

// Shows a check, or clears the table and the verdict when given null. The check is not kept after
// the call: both verdict texts are made now, so a later change of the memo's colour needs no new
// check.
void ServiceView::ShowCracks(const NbrCrackCheck* check, char sep) {
  const std::vector<std::vector<std::string>> rows =
      check ? NbrCrackTableRows(*check, sep) : std::vector<std::vector<std::string>>{};
  TabelaFissuracaoNBR->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(rows[r][c]));
      // The last column holds words and is aligned left; the columns before it hold numbers and
      // are aligned right.
      const bool verdict = c + 1 == static_cast<int>(rows[r].size());
      item->setTextAlignment((verdict ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
      // The table takes ownership of the item and deletes the one it replaces.
      TabelaFissuracaoNBR->setItem(r, c, item);
    }
  }
  TabelaFissuracaoNBR->resizeColumnsToContents();
  verdict_ = check ? VerdictText(*check, sep, true) : QString();
  greyed_verdict_ = check ? VerdictText(*check, sep, false) : QString();
  ShowVerdict();
}

// The memo's text colour is the mark of an outdated result. It must be exactly Qt::gray: with any
// other grey the verdict would stay coloured.
void ServiceView::ShowVerdict() {
  const bool out_of_date = memo_->palette().color(QPalette::Text) == Qt::gray;
  QPalette palette = LabelFissuracaoNBR->palette();
  // The normal colour is taken from the default palette, because the label's own may still hold
  // the grey of an earlier call.
  palette.setColor(QPalette::WindowText,
                   out_of_date ? QColor(Qt::gray) : QPalette().color(QPalette::WindowText));
  LabelFissuracaoNBR->setPalette(palette);
  LabelFissuracaoNBR->setText(out_of_date ? greyed_verdict_ : verdict_);
}

// Greying the memo, or restoring it, changes its palette, and the table and verdict follow from
// here. The event is still passed on, so the memo handles it as usual.
bool ServiceView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memo_ && event->type() == QEvent::PaletteChange) {
    TabelaFissuracaoNBR->setPalette(memo_->palette());
    ShowVerdict();
  }
  return TabView::eventFilter(watched, event);
}

// Gives the first service view in the list, or null when there is none.
ServiceView* FindServiceView(const std::vector<TabView*>& views) {
  for (TabView* view : views)
    if (auto* service = dynamic_cast<ServiceView*>(view)) return service;
  return nullptr;
}

}  // namespace flexiscan::app
