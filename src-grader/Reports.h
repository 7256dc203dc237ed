// Copyright the Kirvan developers. MIT licence: see LICENSE.
// What a grading run writes: the report of each student, and the class's
// table (CSV), results (JSON, in the form autograding platforms read) and
// JUnit XML. Students come in the order given (sorted by the caller); the
// numbers are whole points, and seconds with two decimals.
#ifndef KIRVAN_GRADE_REPORTS_H
#define KIRVAN_GRADE_REPORTS_H

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Grading.h"

// The students see a hidden test's score but not its levels or messages;
// the teacher sees everything.
enum class Audience { student, teacher };

// A named test of one suite file: the rows before its first "test" line
// form a test named after the file, each "test" line one more.
struct TestScore {
  std::string name;
  long score = 0, maxScore = 0;
  bool passed = true;
  bool hidden = false;
  std::string output; // the run's verdict when it failed, then each failed row
};

std::vector<TestScore> testScores(const GradeSettings &settings, const StudentResult &result,
                                  Audience audience);

// Text for XML content and attribute values: the five special characters as
// entities; bytes that XML 1.0 cannot carry (control characters, broken
// UTF-8) written as \xNN.
std::string xmlEscaped(const std::string &text);

// Text for a terminal or a plain report: control bytes and broken UTF-8
// written as \xNN.
std::string printable(const std::string &text);

// One CSV field: quoted, with quotes doubled, when it holds a comma, a
// quote or a line end; after a "'" when a spreadsheet could take it for a
// formula (it begins with =, +, - or @).
std::string csvField(const std::string &text);

std::string reportText(const GradeSettings &settings, const StudentResult &result);
std::string csvText(const std::vector<StudentResult> &results);
// A test's "visibility" is "hidden" for a hidden test, for either audience.
nlohmann::ordered_json resultsJson(const GradeSettings &settings, const StudentResult &result,
                                   Audience audience);
nlohmann::ordered_json classJson(const GradeSettings &settings,
                                 const std::vector<StudentResult> &results);
std::string junitText(const GradeSettings &settings, const std::vector<StudentResult> &results);

// JSON text with two-space indentation; bytes that are not UTF-8 are replaced.
std::string jsonText(const nlohmann::ordered_json &json);

#endif
