// Copyright the Kirvan developers. MIT licence: see LICENSE.
// A test helper: checks that a class's results JSON has exactly the fields
// autograding platforms read, in order and of the right kinds ("visibility"
// only as "hidden"), that each student's score is the sum of the tests'
// scores, and writes the JSON back with every execution time set to 0, for
// comparison with a golden file.
//   json_fields <file>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

bool keysAre(const Json &object, const std::vector<std::string> &keys) {
  std::vector<std::string> found;
  for (const auto &item : object.items())
    found.push_back(item.key());
  return found == keys;
}

int main(int argc, char **argv) {
  if (argc != 2) {
    std::cerr << "usage: json_fields <file>\n";
    return 2;
  }
  std::ifstream file(argv[1]);
  const Json students = Json::parse(file);
  int problems = 0;
  auto problem = [&](const std::string &what) {
    std::cerr << argv[1] << ": " << what << "\n";
    problems++;
  };
  if (!students.is_array())
    problem("not an array of students");
  Json masked = Json::array();
  for (Json student : students) {
    if (!keysAre(student, {"student", "score", "max_score", "execution_time", "output", "tests"}))
      problem("a student's fields: " + student.dump());
    if (!student["student"].is_string() || !student["score"].is_number_integer() ||
        !student["max_score"].is_number_integer() || !student["execution_time"].is_number() ||
        !student["output"].is_string() || !student["tests"].is_array())
      problem("a student's field of the wrong kind: " + student.dump());
    long score = 0, maxScore = 0;
    for (const Json &test : student["tests"]) {
      const bool hidden = test.value("visibility", "") == "hidden";
      const std::vector<std::string> keys =
          hidden ? std::vector<std::string>{"name",   "score",      "max_score",
                                            "status", "visibility", "output"}
                 : std::vector<std::string>{"name", "score", "max_score", "status", "output"};
      if (!keysAre(test, keys) || !test["name"].is_string() || !test["score"].is_number_integer() ||
          !test["max_score"].is_number_integer() || !test["output"].is_string() ||
          (test["status"] != "passed" && test["status"] != "failed"))
        problem("a test's fields: " + test.dump());
      score += test.value("score", 0L);
      maxScore += test.value("max_score", 0L);
    }
    if (score != student["score"] || maxScore != student["max_score"])
      problem("the tests do not add up to the score: " + student.dump());
    student["execution_time"] = 0;
    masked.push_back(student);
  }
  std::cout << masked.dump(2) << "\n";
  return problems == 0 ? 0 : 1;
}
