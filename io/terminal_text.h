// Text that came from the user's files, made safe to show: on a terminal, where control
// characters and direction overrides would move the cursor, recolour it or reorder what the
// reader sees, and in messages, where a name of megabytes would bury the message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace flexiscan {

// The most characters of an input quoted in a message.
inline constexpr std::size_t kLongestEcho = 200;

// `text` with every character that would act on a terminal written out visibly: the C0
// controls but the tab (NUL, BEL, ESC, CR, LF ...) and DEL as "\xNN", the C1 controls and the
// bidirectional marks, embeddings, overrides and isolates (U+061C, U+200E, U+200F,
// U+202A–U+202E, U+2066–U+2069) as "\u{NNNN}", and each byte that is not part of well-formed
// UTF-8 as "\xNN". Everything else is kept as it is; a backslash is not doubled, so the form is
// for reading, not for reading back.
std::string TerminalText(std::string_view text);

// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code points
// past U+10FFFF.
bool IsUtf8(std::string_view text);

// The first `longest` characters (code points) of `text`, cut on a character boundary and
// followed by "…" when something was left out; `text` whole when it is short enough.
std::string EchoedText(std::string_view text, std::size_t longest = kLongestEcho);

// JSON text as nlohmann writes it without ensure_ascii, with the C1 controls and the marks
// TerminalText escapes written as "\uNNNN" escapes instead of raw. JSON holds characters
// outside ASCII only inside strings, where such an escape means the same character, so the
// document reads back the same.
std::string JsonForTerminal(std::string_view json);

}  // namespace flexiscan
