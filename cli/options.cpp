/*
 * Passes the declarations of options and subcommands on to CLI11 and turns the outcome of parsing
 * into a status and message lines. Option and Command hold plain pointers into the CLI::App that
 * CommandLine owns, so they are valid only while it lives.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <sstream>
#include <utility>

namespace flexiscan::cli {

namespace {

// A whole decimal integer only: CLI11 alone would read "0x10" as 16 and "0b11" as 3.
CLI::Validator DecimalInteger() {
  // A CLI11 validator answers with an error message, and an empty one means the text is accepted.
  return CLI::Validator(
      [](std::string& text) -> std::string {
        // The index of the first digit. "+12" gives 1 and passes; "-" also gives 1 but has nothing
        // after the sign and is refused, as is the empty text.
        const std::size_t digits = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        const bool decimal = text.size() > digits &&
                             text.find_first_not_of("0123456789", digits) == std::string::npos;
        return decimal ? "" : "'" + text + "' não é um número inteiro decimal";
      },
      "");
}

}  // namespace

// Like the other refinements, returns the same object so that calls can be chained.
Option& Option::TypeName(const std::string& name) {
  option_->type_name(name);
  return *this;
}

Option& Option::Required() {
  option_->required();
  return *this;
}

Option& Option::Needs(const Option& other) {
  option_->needs(other.option_);
  return *this;
}

Option& Option::OneOf(const std::vector<std::string>& values) {
  option_->check(CLI::IsMember(values));
  return *this;
}

Option& Option::DecimalIntegerFrom(int lowest, int highest) {
  // Both checks have to pass: Range alone would accept "0x10" as 16.
  option_->check(DecimalInteger())->check(CLI::Range(lowest, highest));
  return *this;
}

bool Option::Given() const { return option_->count() > 0; }

Command Command::AddSubcommand(const std::string& name, const std::string& description) {
  return Command(app_->add_subcommand(name, description));
}

Option Command::AddOption(const std::string& name, std::string& value,
                          const std::string& description) {
  return Option(app_->add_option(name, value, description));
}

Option Command::AddOption(const std::string& name, std::optional<std::string>& value,
                          const std::string& description) {
  return Option(app_->add_option(name, value, description));
}

Option Command::AddOption(const std::string& name, std::vector<std::string>& values,
                          const std::string& description) {
  return Option(app_->add_option(name, values, description));
}

Option Command::AddOption(const std::string& name, int& value, const std::string& description) {
  return Option(app_->add_option(name, value, description));
}

Option Command::AddOption(const std::string& name, std::function<void(const std::string&)> take,
                          const std::string& description) {
  // Converts to a string first, then calls `take` with it.
  return Option(app_->add_option_function<std::string>(name, std::move(take), description));
}

Option Command::AddFlag(const std::string& name, bool& value, const std::string& description) {
  return Option(app_->add_flag(name, value, description));
}

void Command::WhenChosen(std::function<void()> chosen) { app_->callback(std::move(chosen)); }

CommandLine::CommandLine(const std::string& description, const std::string& program)
    : app_(std::make_unique<CLI::App>(description, program)) {
  app_->require_subcommand(1);
  // Lets an option of the application stand after the subcommand. Subcommands inherit this setting
  // when they are created, so it is set before any are added.
  app_->fallthrough();
}

// Defined here because destroying the unique_ptr needs the complete CLI::App, which the header
// only declares.
CommandLine::~CommandLine() = default;

std::optional<int> CommandLine::Parse(int argc, char** argv,
                                      const std::function<void(std::string_view)>& print_line) {
  try {
    // Also runs the WhenChosen callbacks.
    app_->parse(argc, argv);
    return std::nullopt;
  } catch (const CLI::ParseError& error) {
    std::ostringstream messages;
    // Help goes straight to stdout, while error text is collected and handed over line by line.
    const int status = app_->exit(error, std::cout, messages);
    std::istringstream lines(messages.str());
    for (std::string line; std::getline(lines, line);) print_line(line);
    return status;
  }
}

}  // namespace flexiscan::cli
