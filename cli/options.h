// The command line's options as the commands declare them. CLI11 does the parsing, but only
// cli/options.cpp includes it: the library compiles its validators and parsers into every
// source that includes it (several seconds each), so the rest declares and parses the options
// through these small classes instead.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace flexiscan::cli {

// One option of a command, refined where it is declared.
class Option {
 public:
  explicit Option(CLI::Option* option) : option_(option) {}

  // The word --help prints for the value ("N", "FILE").
  Option& TypeName(const std::string& name);
  Option& Required();
  // Refused without `other`.
  Option& Needs(const Option& other);
  // Only one of `values`, exactly as written.
  Option& OneOf(const std::vector<std::string>& values);
  // A whole decimal integer (an optional sign and digits, as the project file and the window
  // take one: CLI11 alone would read "0x10" as 16 and "0b11" as 3) from `lowest` to `highest`.
  Option& DecimalIntegerFrom(int lowest, int highest);

  // Whether the command line gave it, for options whose default is the form's text.
  bool Given() const;

 private:
  CLI::Option* option_;
};

// The application or one of its subcommands.
class Command {
 public:
  explicit Command(CLI::App* app) : app_(app) {}

  Command AddSubcommand(const std::string& name, const std::string& description);

  Option AddOption(const std::string& name, std::string& value, const std::string& description);
  Option AddOption(const std::string& name, std::optional<std::string>& value,
                   const std::string& description);
  Option AddOption(const std::string& name, std::vector<std::string>& values,
                   const std::string& description);
  Option AddOption(const std::string& name, int& value, const std::string& description);
  // An option whose value is handed to `take` as the command line is parsed.
  Option AddOption(const std::string& name, std::function<void(const std::string&)> take,
                   const std::string& description);
  Option AddFlag(const std::string& name, bool& value, const std::string& description);

  // Called once the whole command line has parsed, when this subcommand was chosen.
  void WhenChosen(std::function<void()> chosen);

 private:
  CLI::App* app_;
};

// A program's command line: its options and exactly one subcommand, options standing before or
// after it.
class CommandLine {
 public:
  CommandLine(const std::string& description, const std::string& program);
  ~CommandLine();

  Command Root() { return Command(app_.get()); }

  // Parses `argv`, running the chosen subcommand's WhenChosen. Nothing when it parsed; else
  // the status of CLI11's exit: 0 after --help printed on stdout, non-zero after a usage
  // error, its message lines handed to `print_line`.
  std::optional<int> Parse(int argc, char** argv,
                           const std::function<void(std::string_view)>& print_line);

 private:
  std::unique_ptr<CLI::App> app_;
};

}  // namespace flexiscan::cli
