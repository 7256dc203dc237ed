// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The reports of a grading run, all derived from the same StudentResult and
// the suite's layout, so that every form says the same.
#include "Reports.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Always two decimals, so 1.5 gives "1.50", unlike roundedSeconds, which keeps a number. snprintf
// bounds the text to 31 characters and the end mark.
std::string seconds(double value) {
  char text[32];
  snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Seconds as a JSON number with at most two decimals.
double roundedSeconds(double value) {
  // Scales, rounds to a whole number and scales back: 1.236 becomes 123.6, then 124, then 1.24.
  return std::round(value * 100) / 100;
}

std::string pointsText(int points) {
  return std::to_string(points) + (points == 1 ? " point" : " points");
}

// True only for a row of a named test marked hidden. The noTest check must come first, because
// noTest is no index into hiddenTests.
bool isHidden(const VectorTable &layout, int row) {
  const int test = layout.places[row].test;
  return test != noTest && layout.hiddenTests[test];
}

// "vector 4 (line 12, test carry, 3 points)", with ", hidden" after the
// test's name for a hidden test.
std::string rowName(const VectorTable &layout, int row) {
  const VectorRowPlace &place = layout.places[row];
  // Rows are counted from 0 in the code and from 1 in the reports: row 3 is "vector 4".
  std::string name = "vector " + std::to_string(row + 1) + " (line " + std::to_string(place.line);
  if (place.test != noTest)
    name += ", test " + layout.testNames[place.test] + (isHidden(layout, row) ? ", hidden" : "");
  return name + ", " + pointsText(place.points) + ")";
}

// The students' reports say of a hidden test's row only whether it passed:
// its message would show the expected level.
std::string rowLine(const VectorTable &layout, int row, const RowResult &result,
                    Audience audience) {
  // The order of the cases matters: a pass reads the same for both audiences, then a hidden
  // failure returns before the message is touched. What remains carries the message, or "not
  // reached" where the row has none.
  if (result.passed)
    return rowName(layout, row) + ": passed";
  if (audience == Audience::student && isHidden(layout, row))
    return rowName(layout, row) + ": failed";
  return rowName(layout, row) +
         ": failed: " + (result.message.empty() ? "not reached" : result.message);
}

// Shared by all rows of files without a run. It lives as long as the program, so rowResult can
// return a reference to it.
const RowResult notRun{false, "not run"};

// result.runs runs parallel to the suite but may be shorter. Only the file index is checked: a run
// must hold a result for every row of its file's layout.
const RowResult &rowResult(const StudentResult &result, size_t file, int row) {
  return file < result.runs.size() ? result.runs[file].rows[row] : notRun;
}

// The length of a valid UTF-8 sequence at text[at], or 0.
size_t utf8Length(const std::string &text, size_t at) {
  // Where char is signed, bytes from 0x80 on would be negative and fail the comparisons below.
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  // The lead byte alone gives the length: 0x41 gives 1, 0xc3 gives 2, 0xe2 gives 3. Bytes 0x80 to
  // 0xbf only continue a sequence, 0xc0 and 0xc1 could only begin overlong forms, and from 0xf5 on
  // the value would pass the end of Unicode.
  const size_t length = lead < 0x80                   ? 1
                        : lead >= 0xc2 && lead < 0xe0 ? 2
                        : lead >= 0xe0 && lead < 0xf0 ? 3
                        : lead >= 0xf0 && lead < 0xf5 ? 4
                                                      : 0;
  // Must precede the loop, which would otherwise read past the end of a sequence cut short.
  if (length == 0 || at + length > text.size())
    return 0;
  // Each further byte must have the bits 10 on top. In 0xc3 0x28 the second byte masks to 0x00, so
  // the result is 0.
  for (size_t k = 1; k < length; k++)
    if ((static_cast<unsigned char>(text[at + k]) & 0xc0) != 0x80)
      return 0;
  return length;
}

// Calls `character` with each valid UTF-8 character that is no control
// byte (but those of `kept`), and writes every other byte as \xNN.
template <typename Character>
std::string escapedBytes(const std::string &text, const char *kept, Character character) {
  std::string escaped;
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    const size_t length = utf8Length(text, at);
    // strchr also finds the string's end mark, so a zero byte would pass as kept; the condition
    // below therefore tests for it separately.
    const bool control = (static_cast<unsigned char>(c) < 0x20 && !strchr(kept, c)) || c == 0x7f;
    if (length == 0 || control || c == '\0') {
      char code[8];
      snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
      escaped += code;
      // Steps over one byte only, so the next is judged afresh: 0xc3 0x28 becomes \xc3 followed by
      // "(".
      at++;
      continue;
    }
    character(escaped, at, length);
    at += length;
  }
  return escaped;
}

} // namespace

// Walks the suite rather than the runs, so files without a run still yield their tests, with full
// maximum scores and no points. The tests come in suite order, within a file the unnamed one
// first.
std::vector<TestScore> testScores(const GradeSettings &settings, const StudentResult &result,
                                  Audience audience) {
  std::vector<TestScore> tests;
  for (size_t k = 0; k < settings.suite.size(); k++) {
    const SuiteFile &file = settings.suite[k];
    const VectorTable &layout = file.layout;
    // Entry 0 for the rows in no named test, then one per name.
    std::vector<TestScore> group(layout.testNames.size() + 1);
    // Marks the entries that own a row. Entry 0 is listed only if it does; named tests are listed
    // even without rows, and then count as passed with 0 of 0.
    std::vector<bool> used(group.size(), false);
    group[0].name = file.stem;
    for (size_t t = 0; t < layout.testNames.size(); t++) {
      group[t + 1].name = file.stem + ": " + layout.testNames[t];
      group[t + 1].hidden = layout.hiddenTests[t];
    }
    const bool ran = k < result.runs.size();
    // A file's own run explains its failures; without a run, the student's overall verdict does.
    const std::string failure = ran ? result.runs[k].verdict : result.verdict;
    for (int row = 0; row < layout.numberOfRows(); row++) {
      const VectorRowPlace &place = layout.places[row];
      // The shift by one relies on noTest being -1, which sends rows in no named test to entry 0.
      TestScore &test = group[place.test + 1];
      const RowResult &row_result = rowResult(result, k, row);
      used[place.test + 1] = true;
      // Added before the pass is checked, so failed rows count too: three rows of 2 points with
      // one passed give 2 of 6.
      test.maxScore += place.points;
      if (row_result.passed) {
        test.score += place.points;
        continue;
      }
      // test.passed is still true only at the test's first failed row, so the verdict is written
      // once, ahead of the row lines. Clearing the flag earlier would lose it.
      if (test.passed && !failure.empty())
        test.output = failure + "\n";
      test.passed = false;
      if (ran)
        test.output += rowLine(layout, row, row_result, audience) + "\n";
    }
    for (size_t t = 0; t < group.size(); t++)
      if (used[t] || t > 0)
        tests.push_back(group[t]);
  }
  return tests;
}

std::string printable(const std::string &text) {
  return escapedBytes(text, "", [&text](std::string &escaped, size_t at, size_t length) {
    escaped.append(text, at, length);
  });
}

std::string xmlEscaped(const std::string &text) {
  return escapedBytes(text, "\t\n\r", [&text](std::string &escaped, size_t at, size_t length) {
    // Looking at the first byte is enough: the five special characters are single bytes that never
    // occur inside a longer UTF-8 sequence.
    switch (text[at]) {
    case '&':
      escaped += "&amp;";
      break;
    case '<':
      escaped += "&lt;";
      break;
    case '>':
      escaped += "&gt;";
      break;
    case '"':
      escaped += "&quot;";
      break;
    case '\'':
      escaped += "&apos;";
      break;
    default:
      escaped.append(text, at, length);
    }
  });
}

std::string csvField(const std::string &text) {
  // A spreadsheet would take such a cell for a formula.
  const bool formula = !text.empty() && text[0] != '\0' && strchr("=+-@", text[0]);
  // The "'" goes on before the quoting, so that it ends up inside the quotes: =a,b becomes
  // "'=a,b".
  const std::string cell = formula ? "'" + text : text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos)
    return cell;
  std::string quoted = "\"";
  // A cell reading a"b becomes "a""b".
  for (char c : cell)
    quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Goes only as far as the student got: the verdict alone when there is no build log, the
// compiler's messages after a failed build, otherwise a section for each run.
std::string reportText(const GradeSettings &settings, const StudentResult &result) {
  std::ostringstream text;
  text << printable(result.name) << ": " << result.verdict << "\n";
  if (!result.built) {
    if (result.buildLog.empty()) // refused before the build
      return text.str();
    text << "\nCompiler messages (first " << traceLines << " lines):\n";
    std::istringstream lines(result.buildLog);
    std::string line;
    // The count is tested before getline, so at most traceLines lines are read; the last gets a
    // line end even if the log lacks one.
    for (int k = 0; k < traceLines && std::getline(lines, line); k++)
      text << line << "\n";
    return text.str();
  }
  if (!result.netlistTrace.empty())
    text << "\nWriting the netlist (first " << traceLines << " lines of standard error):\n"
         << result.netlistTrace << (result.netlistTrace.back() == '\n' ? "" : "\n");
  // Walks the runs, so suite files without one are left out; runs[k] must belong to suite[k].
  for (size_t k = 0; k < result.runs.size(); k++) {
    const SuiteFile &file = settings.suite[k];
    const RunResult &run = result.runs[k];
    text << "\n" << file.name << ": " << (run.verdict.empty() ? "ran" : run.verdict) << "\n";
    for (int row = 0; row < file.layout.numberOfRows(); row++)
      text << "  " << rowLine(file.layout, row, run.rows[row], Audience::student) << "\n";
    text << "\nTrace of " << file.name << " (first " << traceLines << " lines of standard error):\n"
         << run.trace;
    if (!run.trace.empty() && run.trace.back() != '\n')
      text << "\n";
  }
  return text.str();
}

std::string csvText(const std::vector<StudentResult> &results) {
  std::string text = "student,score,max_score,verdict\n";
  for (const StudentResult &result : results)
    text += csvField(printable(result.name)) + "," + std::to_string(result.score) + "," +
            std::to_string(result.maxScore) + "," + csvField(printable(result.verdict)) + "\n";
  return text;
}

nlohmann::ordered_json resultsJson(const GradeSettings &settings, const StudentResult &result,
                                   Audience audience) {
  // Made an array explicitly, so that a student without tests gives [] and not null.
  nlohmann::ordered_json tests = nlohmann::ordered_json::array();
  for (const TestScore &test : testScores(settings, result, audience)) {
    nlohmann::ordered_json entry = {{"name", test.name},
                                    {"score", test.score},
                                    {"max_score", test.maxScore},
                                    {"status", test.passed ? "passed" : "failed"}};
    if (test.hidden)
      entry["visibility"] = "hidden";
    entry["output"] = test.output;
    tests.push_back(entry);
  }
  return {{"score", result.score},
          {"max_score", result.maxScore},
          {"execution_time", roundedSeconds(result.seconds)},
          {"output", result.verdict},
          {"tests", tests}};
}

nlohmann::ordered_json classJson(const GradeSettings &settings,
                                 const std::vector<StudentResult> &results) {
  nlohmann::ordered_json students = nlohmann::ordered_json::array();
  for (const StudentResult &result : results) {
    nlohmann::ordered_json entry = {{"student", result.name}};
    // update adds the result's keys after "student", which stays first because ordered_json keeps
    // the order of insertion.
    entry.update(resultsJson(settings, result, Audience::teacher));
    students.push_back(entry);
  }
  return students;
}

std::string jsonText(const nlohmann::ordered_json &json) {
  // The third argument leaves non-ASCII characters unescaped. With the library's default error
  // handler, dump would throw on broken UTF-8, for instance in a student's name.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Uses the students' view although it covers the class, so hidden tests' messages stay out.
// Failures count tests, not rows.
std::string junitText(const GradeSettings &settings, const std::vector<StudentResult> &results) {
  std::ostringstream suites;
  int allTests = 0, allFailures = 0;
  for (const StudentResult &result : results) {
    const std::vector<TestScore> tests = testScores(settings, result, Audience::student);
    int failures = 0;
    // The cases are collected apart because the testsuite tag before them needs the number of
    // failures, known only after the loop.
    std::ostringstream cases;
    for (const TestScore &test : tests) {
      cases << "    <testcase classname=\"" << xmlEscaped(result.name) << "\" name=\""
            << xmlEscaped(test.name) << "\">";
      if (!test.passed) {
        failures++;
        // The first line is the verdict if there was one, else the first failed row. Without a
        // line end, find gives npos and substr takes the whole text.
        const std::string first = test.output.substr(0, test.output.find('\n'));
        cases << "\n      <failure message=\"" << xmlEscaped(first) << "\">"
              << xmlEscaped(test.output) << "</failure>\n    ";
      }
      cases << "</testcase>\n";
    }
    allTests += static_cast<int>(tests.size());
    allFailures += failures;
    suites << "  <testsuite name=\"" << xmlEscaped(result.name) << "\" tests=\"" << tests.size()
           << "\" failures=\"" << failures << "\" errors=\"0\" time=\"" << seconds(result.seconds)
           << "\">\n"
           << "    <properties>\n"
           << "      <property name=\"verdict\" value=\"" << xmlEscaped(result.verdict) << "\"/>\n"
           << "      <property name=\"score\" value=\"" << result.score << "/" << result.maxScore
           << "\"/>\n"
           << "    </properties>\n"
           << cases.str() << "  </testsuite>\n";
  }
  // Put together last, since the root element carries the totals over all students.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites name=\"kirvan-grade\" tests=\"" +
         std::to_string(allTests) + "\" failures=\"" + std::to_string(allFailures) + "\">\n" +
         suites.str() + "</testsuites>\n";
}
