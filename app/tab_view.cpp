/*
 * Gives a page its layout, its widgets and their links to the form. The constructor puts a block
 * of fixed-place controls at the top of a vertical layout, and AddFill stacks further content
 * below it in the order of the calls. Helpers such as AddEdit and AddMemo make a widget and record
 * it with its form field in bindings_, which is read through Bindings(). Clicks and Enter leave
 * the page through the callbacks in actions_.
 */
#include "app/tab_view.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include "app/form_style.h"

namespace flexiscan::app {

namespace {

// The analysis tabs: their controls stand at fixed places in a block this wide at least.
constexpr int kTabLeastWidth = 540, kTabMargin = 16;

template <typename T>
void AppendAll(std::vector<T>& to, const std::vector<T>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// Adds the other's entries after those already here, without looking for duplicates: appending one
// view twice binds its widgets twice. A list added to the struct needs its own line here.
void FormBindings::Append(const FormBindings& other) {
  AppendAll(edits, other.edits);
  AppendAll(labels, other.labels);
  AppendAll(status_labels, other.status_labels);
  AppendAll(memos, other.memos);
  AppendAll(progress_bars, other.progress_bars);
  AppendAll(pulls, other.pulls);
}

PlacedControls::PlacedControls(QWidget* parent) : QWidget(parent) {
  setMinimumWidth(kTabLeastWidth);
}

// Call it after the last control is placed. A lowest control at y 100 and 22 high has its bottom
// at 121, which gives a height of 129.
void PlacedControls::FitHeight() { setFixedHeight(childrenRect().bottom() + 8); }

void PlacedControls::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // In a block 540 wide a control at x 16 becomes 540 - 16 - 16 = 508 wide, and never less than
  // 100. The list holds plain pointers, so a registered control must live as long as the block.
  for (QWidget* control : stretched_)
    control->resize(std::max(width() - control->x() - kTabMargin, 100), control->height());
}

QLabel* PlaceLabel(QWidget* parent, const QString& text, int x, int y, const char* name) {
  auto* label = new QLabel(text, parent);
  if (name) label->setObjectName(name);
  label->move(x, y);
  label->adjustSize();
  return label;
}

// The title must already have its final font, size and place, for the unit is set from its
// geometry. Qt's right() is the last pixel inside: a title at x 16 and 20 wide ends at 35, and its
// unit starts at 40.
QLabel* PlaceUnit(QLabel* title, const QString& unit) {
  auto* label = new QLabel(unit, title->parentWidget());
  label->setObjectName(title->objectName().isEmpty() ? QString() : title->objectName() + "Unidade");
  label->setStyleSheet("color: #666;");
  label->move(title->geometry().right() + 5, title->y());
  label->adjustSize();
  return label;
}

QSpinBox* PlaceSpin(QWidget* parent, const char* name, int minimum, int maximum, int value, int x,
                    int y, int width) {
  auto* spin = new QSpinBox(parent);
  spin->setObjectName(name);
  // The range comes before the value, because a spin box cuts a value to the range it has at that
  // moment.
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  // Resize only when the number is confirmed: typing 1234312 must not first cut the table to 12.
  spin->setKeyboardTracking(false);
  spin->setGeometry(x, y, width, 22);
  return spin;
}

QPushButton* PlaceButton(QWidget* parent, const char* name, const QString& text, int x, int y,
                         int width) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(x, y, width, 26);
  return button;
}

TabView::TabView(ResultTab tab, const char* name, TabActions actions)
    : tab_(tab), actions_(std::move(actions)) {
  setObjectName(name);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(4);
  controls_ = new PlacedControls(this);
  layout->addWidget(controls_);
}

void TabView::AddFill(QWidget* fill, int stretch) {
  // The cast relies on the layout made in the constructor; a view that installed another kind
  // would break it.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // Without a fill, an empty stretch takes the rest and keeps the controls at the top; `stretch`
  // is then ignored.
  if (!fill) {
    layout->addStretch(1);
    return;
  }
  auto* row = new QHBoxLayout;
  row->setContentsMargins(kTabMargin, 0, kTabMargin, 0);
  row->addWidget(fill);
  layout->addLayout(row, stretch);
}

QPushButton* TabView::AddRunButton(const char* name, int x, int y) {
  auto* run = PlaceButton(controls_, name, "Calcular", x, y);
  connect(run, &QPushButton::clicked, this, [this] { actions_.run(); });
  return run;
}

QPushButton* TabView::AddSaveButton(const char* name, const QString& text, LinesField memo,
                                    int y) {
  auto* save = PlaceButton(controls_, name, text, 16, y, 150);
  // The field is captured by value, since the parameter is gone by the time of the click.
  connect(save, &QPushButton::clicked, this, [this, memo] { actions_.save_memo(memo); });
  return save;
}

QLineEdit* TabView::AddEdit(QWidget* parent, const char* name, TextField text, int x, int y,
                            int width) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, width, 22);
  bindings_.edits.emplace_back(edit, std::move(text));
  RunOnEnter(edit);
  return edit;
}

void TabView::RunOnEnter(QLineEdit* edit) {
  connect(edit, &QLineEdit::returnPressed, this, [this, edit] {
    // Checked at each press, not when connecting, so a field made read-only after AddEdit no
    // longer runs the analysis.
    if (!edit->isReadOnly() && actions_.run) actions_.run();
  });
}

QLabel* TabView::AddStatusLabel(QWidget* parent, const char* name, TextField text, int x,
                                int y) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  StyleStatusLabel(label);
  label->setGeometry(x, y, 520, 22);
  // A status label goes into both lists. The text is copied here and moved only in the second
  // call, since a moved-from field must not be bound.
  bindings_.labels.emplace_back(label, text);
  bindings_.status_labels.emplace_back(label, std::move(text));
  return label;
}

// Binds a label that is already made and placed; nothing about its look changes.
QLabel* TabView::AddLabel(QLabel* label, TextField text) {
  bindings_.labels.emplace_back(label, std::move(text));
  return label;
}

QPlainTextEdit* TabView::AddMemo(const char* name, LinesField lines, bool both_scroll_bars,
                                 QWidget* below) {
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(name);
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The memo shows results: they can be selected and copied, not edited, and Tab passes it by.
  memo->setReadOnly(true);
  memo->setTabChangesFocus(true);
  memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  if (both_scroll_bars) {
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  // The page's own tab goes along, telling whose result the memo shows.
  bindings_.memos.push_back({memo, std::move(lines), tab_});
  if (!below) {
    AddFill(memo);
    return memo;
  }
  // The memo keeps the larger part; the block below takes what it shows.
  auto* both = new QWidget(this);
  auto* column = new QVBoxLayout(both);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(memo, 3);
  // The layout takes `below` over as a child of `both`, whatever its parent was before.
  column->addWidget(below, 2);
  AddFill(both);
  return memo;
}

// The bar is only made and bound here; its place and size are left to the caller.
QProgressBar* TabView::AddProgressBar(QWidget* parent, const char* name,
                                      FormField<int> position) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bindings_.progress_bars.emplace_back(bar, std::move(position));
  return bar;
}

}  // namespace flexiscan::app
