// The project's file: "Novo", "Abrir...", "Salvar", "Salvar Como...", the recent projects, the
// title with its unsaved mark, and the question before unsaved changes are lost.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>
#include <QUndoStack>

#include "app/design_check_view.h"
#include "app/file_dialogs.h"
#include "app/grid_table_model.h"
#include "app/standard_section_dialog.h"
#include "app/unitprincipal.h"
#include "app/window_settings.h"
#include "io/project_file.h"

namespace flexiscan::app {

void TFrmMainFrm::MenuItemSaveAsClick() {
  // The project save renames the shared save dialog for good, result exports included.
  const QString path = AskProjectFile();
  // An empty path means the dialog was cancelled: nothing is written and the project keeps its
  // file and its unsaved mark.
  if (!path.isEmpty()) SaveProjectTo(path);
}

void TFrmMainFrm::MenuItemSaveClick() {
  // A project that has no file yet is asked for one.
  if (project_path_.isEmpty())
    MenuItemSaveAsClick();
  else
    SaveProjectTo(project_path_);
}

QString TFrmMainFrm::AskProjectFile() {
  // The project save renames the shared save dialog for good, result exports included. New
  // projects get the extension the desktop knows them by; any name is still accepted.
  DlgSave->setWindowTitle("Salvar Arquivo como...");
  DlgSave->setNameFilters({kProjectFilter, kTextFilter});
  DlgSave->setDefaultSuffix("flexiscan");
  if (!project_path_.isEmpty()) DlgSave->selectFile(project_path_);
  // The choice is taken before the dialog is set back for the exports, which happens after a
  // cancel too.
  const bool chosen = DlgSave->exec() == QDialog::Accepted && !DlgSave->selectedFiles().isEmpty();
  const QString path = chosen ? DlgSave->selectedFiles().first() : QString();
  // The results' exports share the dialog: text files again.
  DlgSave->setNameFilters({kTextFilter});
  DlgSave->setDefaultSuffix("txt");
  return path;
}

bool TFrmMainFrm::SaveProjectTo(const QString& path) {
  bool saved = false;
  // RunClick shows an error instead of passing it on, so `saved`, set as the last step, is how
  // success is known here. It also copies the typed texts into the form first, so the file holds
  // what is on screen.
  RunClick([&] {
    NothingSavedOnError(
        [&] { GravaProjeto(model_, form_, QFile::encodeName(path).toStdString()); });
    saved = true;
  });
  // Only a written file becomes the project's file; after a failure the old path and the unsaved
  // mark stay.
  if (saved) SetProjectFile(path);
  return saved;
}

void TFrmMainFrm::MarkModified() {
  // Refreshing widgets from the form emits the same signals as typing, and must not count as an
  // edit.
  if (pushing_widgets_) return;
  ++input_version_;
  // Starting a running QTimer begins its interval again, so both timers wait for a pause in the
  // edits. They and the version come before the test below because every edit counts for them, not
  // just the first after a save.
  marks_timer_->start();
  recalc_timer_->start();
  if (project_modified_) return;
  project_modified_ = true;
  UpdateTitle();
}

// An empty path stands for a project without a file, which is not added to the recent ones. The
// unsaved flag is cleared before UpdateTitle reads it.
void TFrmMainFrm::SetProjectFile(const QString& path) {
  project_path_ = path;
  SetProjectFileOf(this, path);
  project_modified_ = false;
  UpdateTitle();
  if (!path.isEmpty()) {
    AddRecentProject(path);
    FillRecentMenu();
  }
}

void TFrmMainFrm::UpdateTitle() {
  const QString base = "Flexão Oblíqua Composta - Flexiscan";
  const QString star = project_modified_ ? "*" : "";
  // A changed "viga.flexiscan" shows as "viga.flexiscan* - " and the base. Without a file, a
  // changed project shows "Sem título*" and an untouched one the base alone.
  if (!project_path_.isEmpty())
    setWindowTitle(QFileInfo(project_path_).fileName() + star + " - " + base);
  else
    setWindowTitle(project_modified_ ? "Sem título* - " + base : base);
}

void TFrmMainFrm::ResetToStartUpProject() {
  MainForm fresh;
  // Set before FormCreate runs, so that the start-up form is filled with the user's separator
  // already in place.
  fresh.DecimalSeparator = form_.DecimalSeparator;
  SectionModel model;
  flexiscan::FormCreate(model, fresh);
  // The "Verificação" tab belongs to the window: its table, results and settings stay.
  fresh.Combinacoes = std::move(form_.Combinacoes);
  fresh.ResultadosVerificacao = std::move(form_.ResultadosVerificacao);
  fresh.LabelPiorUtilizacao = std::move(form_.LabelPiorUtilizacao);
  fresh.ModoExcentricidade = form_.ModoExcentricidade;
  fresh.EdtWkLim = std::move(form_.EdtWkLim);
  fresh.CheckExigirELSF = form_.CheckExigirELSF;
  fresh.CheckExigirELSD = form_.CheckExigirELSD;
  // Both members are references: this replaces the content of the caller's objects, whose
  // addresses stay the same. It also overwrites the fields of the old form emptied by the moves
  // above.
  model_ = std::move(model);
  form_ = std::move(fresh);
  ClearResults();
  ++input_version_;
  section_timer_->start();
  undo_stack_->clear();
  // Comes last so that the project ends unmodified, even if a step above marked it.
  SetProjectFile({});
}

void TFrmMainFrm::MenuItemSecaoPadraoClick() {
  // An analysis the user started blocks this command; an automatic recalculation, known by
  // background_tab_, does not.
  if (AnalysisRunning() && !background_tab_) return;
  if (!MayDiscardChanges()) return;
  // The dialog is given the form, so the typed texts must be in it first.
  PullWidgets();
  StandardSectionDialog dialog(model_, form_, this);
  if (dialog.exec() != QDialog::Accepted) return;
  const SectionTableRows rows = dialog.Rows();
  // Turns the dialog's rows into the plain vectors of texts that ReplaceRows is given.
  auto texts = [](const auto& table) {
    std::vector<std::vector<std::string>> block;
    for (const auto& row : table) block.emplace_back(row.begin(), row.end());
    return block;
  };
  // One step of "Desfazer" gives both tables back as they were.
  undo_stack_->beginMacro("Nova seção padrão");
  polyg_model_->ReplaceRows(texts(rows.polygon), [this](int count) { SpnPolyg->setValue(count); });
  arm_pas_model_->ReplaceRows(texts(rows.bars),
                              [this](int count) { SpnEdtArmPas->setValue(count); });
  undo_stack_->endMacro();
  // When the box was unchecked this runs CheckBoxArmadPasivChange through its signal; when it was
  // already checked Qt emits nothing.
  CheckBoxArmadPasiv->setChecked(true);
}

bool TFrmMainFrm::MayDiscardChanges() {
  if (!project_modified_) return true;
  QMessageBox ask(QMessageBox::Question, QApplication::applicationName(),
                  "O projeto tem alterações que não foram salvas.",
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  ask.setObjectName("MsgAlteracoesNaoSalvas");
  ask.setInformativeText("Salvar as alterações?");
  ask.button(QMessageBox::Save)->setText("Salvar");
  ask.button(QMessageBox::Discard)->setText("Descartar");
  ask.button(QMessageBox::Cancel)->setText("Cancelar");
  ask.setDefaultButton(QMessageBox::Save);
  switch (ask.exec()) {
    case QMessageBox::Discard:
      return true;
    // Saving lets the caller go on only once the file is written: a cancelled file dialog or a
    // failed save returns false, and the changes stay.
    case QMessageBox::Save: {
      if (!project_path_.isEmpty()) return SaveProjectTo(project_path_);
      const QString path = AskProjectFile();
      return !path.isEmpty() && SaveProjectTo(path);
    }
    // Cancelar, and also Esc or closing the box, which Qt treats as the Cancel button.
    default:
      return false;
  }
}

void TFrmMainFrm::WatchForEdits() {
  // Edits of cells arrive as dataChanged, and changes of a whole table as modelReset.
  for (GridTableModel* table : {polyg_model_, arm_pas_model_, arm_ativ_model_}) {
    connect(table, &QAbstractItemModel::dataChanged, this, [this] { MarkModified(); });
    connect(table, &QAbstractItemModel::modelReset, this, [this] { MarkModified(); });
  }
  // textEdited fires for the user's typing only, not for setText. The signals of the tables, spin
  // boxes and check boxes fire for the program's changes too, which is why MarkModified tests
  // pushing_widgets_.
  for (const auto& [edit, text] : bindings_.edits)
    connect(edit, &QLineEdit::textEdited, this, [this] { MarkModified(); });
  for (QSpinBox* spin : {SpnPolyg, SpnEdtArmPas, SpnEdtArmAtiv})
    connect(spin, &QSpinBox::valueChanged, this, [this] { MarkModified(); });
  for (QCheckBox* check : {CheckBoxArmadPasiv, CheckBoxArmadAtiv})
    connect(check, &QCheckBox::toggled, this, [this] { MarkModified(); });
}

void TFrmMainFrm::MenuItemOpenClick() {
  // Asked before the file dialog; a cancel in either leaves the project as it was.
  if (!MayDiscardChanges()) return;
  if (DlgOpen->exec() != QDialog::Accepted || DlgOpen->selectedFiles().isEmpty()) return;
  OpenProjectFile(DlgOpen->selectedFiles().first());
}

void TFrmMainFrm::OpenProjectFile(const QString& path) {
  bool opened = false;
  RunClick([&] {
    opened = OpenProject(model_, form_, QFile::encodeName(path).toStdString()) ==
             OpenResult::Opened;
  });
  // Reached with false both when an error was shown by RunClick and when OpenProject returned
  // another result. The path, the title, the results and the undo steps then stay.
  if (!opened) return;
  ++input_version_;
  ClearResults();
  section_timer_->start();
  undo_stack_->clear();  // the edits were made to other tables
  // After the steps above, so that the opened project starts without the unsaved mark.
  SetProjectFile(path);
}

void TFrmMainFrm::OpenRecentProject(const QString& path) {
  if (!MayDiscardChanges()) return;
  // A file that is gone ends the command here, with the current project still open.
  if (!QFileInfo::exists(path)) {
    RemoveRecentProject(path);
    FillRecentMenu();
    report_error_(this, "O arquivo \"" + path +
                            "\" não existe mais e foi retirado da lista de projetos recentes.");
    return;
  }
  OpenProjectFile(path);
}

void TFrmMainFrm::FillRecentMenu() {
  MenuRecentes->clear();
  const QStringList paths = RecentProjects();
  // The first entry, for a file "A&B.txt", gets the text "&1 A&&B.txt" and shows as "1 A&B.txt":
  // the single & makes the digit the shortcut key, the doubled one prints as itself.
  for (int i = 0; i < paths.size(); ++i) {
    // Numbered for the keyboard; the folder in the tip.
    QAction* action = MenuRecentes->addAction(
        QString("&%1 %2").arg(i + 1).arg(QFileInfo(paths[i]).fileName().replace("&", "&&")));
    action->setToolTip(paths[i]);
    action->setStatusTip(paths[i]);
    // Each action keeps its own copy of the path, because `paths` no longer exists when the action
    // is triggered.
    const QString path = paths[i];
    connect(action, &QAction::triggered, this, [this, path] { OpenRecentProject(path); });
  }
  MenuRecentes->setEnabled(!paths.isEmpty());
}

void TFrmMainFrm::MenuItemNewClick() {
  if (!MayDiscardChanges()) return;
  // ResetToStartUpProject carries the combinations over, so the test below sees the user's table.
  // The project is already new by then: answering "Não" keeps only that table.
  ResetToStartUpProject();
  // The combination table is the window's, not the project's: it has its own question.
  if (form_.Combinacoes.empty()) return;
  QMessageBox ask(QMessageBox::Question, QApplication::applicationName(),
                  "Descartar a tabela de combinações?", QMessageBox::Yes | QMessageBox::No, this);
  ask.setObjectName("MsgDescartarCombinacoes");
  ask.button(QMessageBox::Yes)->setText("Sim");
  ask.button(QMessageBox::No)->setText("Não");
  ask.setDefaultButton(QMessageBox::No);
  if (ask.exec() != QMessageBox::Yes) return;
  design_check_view_->DiscardRows();
}

}  // namespace flexiscan::app
