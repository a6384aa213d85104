// A tab of the main window as a view of its own: its widgets, bound to the fields of the form
// they show, and the requests it makes of the window (run its analysis, save its memo). The
// window gathers every view's bindings to copy the typed texts into the form before a click
// and the form back into the widgets after it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "model/main_form.h"
#include "tabs/result_tab_fwd.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace flexiscan::app {

inline constexpr const char* kReminder = "Lembrar: Compressão positiva; Tração negativa.";
// Over a result that no longer matches the input.
inline constexpr const char* kOutOfDateBanner =
    "Resultado desatualizado: os dados mudaram. Clique em Calcular.";
inline constexpr const char* kOutOfDateBannerStyle =
    "QLabel { background: #fff3c4; color: #7a4b00; border: 1px solid #e0b84a; padding: 4px; }";

using TextField = FormField<std::string>;
using LinesField = FormField<std::vector<std::string>>;

// A memo, its lines on the form and the tab whose result it shows.
struct MemoBinding {
  QPlainTextEdit* memo;
  LinesField lines;
  ResultTab tab;
};

// Widgets and the form fields they show.
struct FormBindings {
  std::vector<std::pair<QLineEdit*, TextField>> edits;
  std::vector<std::pair<QLabel*, TextField>> labels;  // status labels too
  // The status labels, repainted while an analysis runs.
  std::vector<std::pair<QLabel*, TextField>> status_labels;
  std::vector<MemoBinding> memos;
  std::vector<std::pair<QProgressBar*, FormField<int>>> progress_bars;
  // Settings the view keeps itself (remembered by the window, not part of the project): each
  // writes them into the form whenever the window reads its widgets.
  std::vector<std::function<void(MainForm&)>> pulls;

  void Append(const FormBindings& other);
};

// What a view asks of the window.
struct TabActions {
  std::function<void()> run;  // its "Calcular"
  std::function<void(const LinesField&)> save_memo;
  // A setting of the tab changed: its result may no longer match the input.
  std::function<void()> changed = {};
};

// A block of controls at fixed places, as tall as its lowest control; the controls registered
// with Stretch (status labels, progress bars) reach its right margin as it widens.
class PlacedControls : public QWidget {
 public:
  explicit PlacedControls(QWidget* parent);
  void Stretch(QWidget* control) { stretched_.push_back(control); }
  // Fixes the height once every control is placed.
  void FitHeight();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::vector<QWidget*> stretched_;
};

QLabel* PlaceLabel(QWidget* parent, const QString& text, int x, int y, const char* name = nullptr);
// The unit of a field whose title does not give it, in grey right after the title.
QLabel* PlaceUnit(QLabel* title, const QString& unit);
QSpinBox* PlaceSpin(QWidget* parent, const char* name, int minimum, int maximum, int value, int x,
                    int y, int width);
QPushButton* PlaceButton(QWidget* parent, const char* name, const QString& text, int x, int y,
                         int width = 100);

// A tab page: placed controls at the top and, below them, a fill taking the rest.
class TabView : public QWidget {
 public:
  TabView(ResultTab tab, const char* name, TabActions actions);

  ResultTab Tab() const { return tab_; }
  const FormBindings& Bindings() const { return bindings_; }

 protected:
  PlacedControls* Controls() const { return controls_; }
  const TabActions& Actions() const { return actions_; }
  // `fill` under the controls, taking the rest of the height (stretch 1) or only its own.
  void AddFill(QWidget* fill, int stretch = 1);
  // The "Calcular" button, running the tab's analysis.
  QPushButton* AddRunButton(const char* name, int x, int y);
  // "Salvar Resultados..." of a memo.
  QPushButton* AddSaveButton(const char* name, const QString& text, LinesField memo, int y);
  QLineEdit* AddEdit(QWidget* parent, const char* name, TextField text, int x, int y,
                     int width = 110);
  // Enter in `edit` runs the tab's "Calcular", as the button would.
  void RunOnEnter(QLineEdit* edit);
  QLabel* AddStatusLabel(QWidget* parent, const char* name, TextField text, int x, int y);
  QLabel* AddLabel(QLabel* label, TextField text);
  // The memo takes the fill; with `below`, it shares the fill with that block under it.
  QPlainTextEdit* AddMemo(const char* name, LinesField lines, bool both_scroll_bars,
                          QWidget* below = nullptr);
  void AddPull(std::function<void(MainForm&)> pull) { bindings_.pulls.push_back(std::move(pull)); }
  QProgressBar* AddProgressBar(QWidget* parent, const char* name, FormField<int> position);

 private:
  ResultTab tab_;
  TabActions actions_;
  PlacedControls* controls_ = nullptr;
  FormBindings bindings_;
};

}  // namespace flexiscan::app
