// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The netlist writer: phase one's lists as JSON, one signal declaration or
// one component per line, every field in a fixed order, so that two builds of
// one circuit write the same bytes.
#include "NetWrite.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "Diagnostics.h"
#include "Kinds.h"
#include "OutputFile.h"
#include "Ph1.h"

namespace kirvan {

namespace {

using Json = nlohmann::ordered_json;

const char levelLetters[] = "0UXZ1"; // by SignalValue
const char anonymousName[] = "Annon";

// A text as a JSON string when it is UTF-8; otherwise (a key character past
// ASCII in a switch's label) as the array of its bytes.
Json textJson(const char *text) {
  Json string = text;
  try {
    string.dump();
    return string;
  } catch (const Json::type_error &) {
    Json bytes = Json::array();
    for (const char *c = text; *c; c++)
      bytes.push_back(static_cast<unsigned char>(*c));
    return bytes;
  }
}

Json placeJson(const SourcePlace &place) {
  if (!place.file)
    return nullptr;
  return Json{{"file", textJson(place.file)}, {"line", place.line}};
}

bool samePlace(const SourcePlace &a, const SourcePlace &b) {
  return a.line == b.line && (a.file == b.file || (a.file && b.file && !strcmp(a.file, b.file)));
}

// "<base>[<i>]": the name a named declaration gives its bit i.
std::string bitName(const std::string &base, int i) {
  return text({base, "[", i, "]"});
}

[[noreturn]] void cannotWrite(const SourcePlace &place, const char *what, const std::string &where,
                              const std::string &why) {
  fatalError("", {place, what, where, why});
}

// The declaration that signal node `first` begins: its bits are the nodes
// after it with the names, flag and place of one declaration.
std::string declarationLine(SignalNode *&node) {
  SignalNode *first = node;
  const SourcePlace place = signalPlace(first->signalSerialNumber);
  const bool anonymous = !strcmp(first->name, anonymousName);
  const std::string name = first->name;
  const bool named = name.size() > 3 && name.compare(name.size() - 3, 3, "[0]") == 0;
  if (!anonymous && !named)
    cannotWrite(place, "netlist (-n)", text({"signal ", first->signalSerialNumber}),
                text({"\"", name, "\" is not a name a Signal declaration gives"}));
  const std::string base = anonymous ? name : name.substr(0, name.size() - 3);
  std::string levels;
  int width = 0;
  for (; node; node = node->ptr, width++) {
    const bool sameName =
        anonymous ? !strcmp(node->name, anonymousName) : node->name == bitName(base, width);
    if (width > 0 && (!sameName || node->constSignal != first->constSignal ||
                      !samePlace(signalPlace(node->signalSerialNumber), place)))
      break;
    levels += levelLetters[node->value];
  }
  Json entry{{"serial", first->signalSerialNumber},
             {"name", anonymous ? Json(nullptr) : textJson(base.c_str())},
             {"width", width},
             {"constant", first->constSignal != 0},
             {"levels", levels},
             {"place", placeJson(place)}};
  return entry.dump();
}

Json pinsJson(int count, const int *pins) {
  Json list = Json::array();
  for (int i = 0; i < count; i++)
    list.push_back(pins[i]);
  return list;
}

Json bytesJson(int count, const unsigned char *bytes) {
  Json list = Json::array();
  for (int i = 0; i < count; i++)
    list.push_back(bytes[i]);
  return list;
}

// The keys bound to component c, in the order they were bound. A key is
// bound to the component registered next, so the switch list runs in
// component order: `next` is the first key not yet taken.
Json keysJson(int c, SwitchNode *&next) {
  Json keys = Json::array();
  for (; next && next->componentNumber == c; next = next->ptr)
    keys.push_back(Json{{"character", static_cast<unsigned char>(next->keyChar)},
                        {"signal", next->signalSerialNumber}});
  return keys;
}

const ComponentKind &kindOf(const ComponentNode &node, const SourcePlace &place) {
  const ComponentKind *kind =
      kindOfCallbacks(node.logicEvaluate, node.secondaryEvaluate, node.drawDynamic,
                      node.xEventTriggered, node.heapQueueEventTriggered, node.registeredIcon);
  const std::string which = text({"component ", node.componentIndex, " labelled \"", node.decal,
                                  "\" (position \"", node.graphicPosition, "\")"});
  if (!kind)
    cannotWrite(
        place, "own component kind", node.graphicPosition,
        text({which, " has callbacks or an icon that are not the library's; a netlist (-n) ",
              "holds only the library's component kinds"}));
  const ComponentShape shape{node.numberOfDataInputs, node.numberOfControlInputs,
                             node.numberOfOutputs, node.numberOfIntegerParameters,
                             node.integerParameters};
  if (!shapeFits(*kind, shape))
    cannotWrite(place, "own component kind", node.graphicPosition,
                text({which, " has the callbacks of ", kind->name,
                      " but pins or parameters that component never has"}));
  return *kind;
}

std::string componentLine(const ComponentNode &node, SwitchNode *&nextKey) {
  const SourcePlace place = componentPlace(node.componentIndex);
  const ComponentKind &kind = kindOf(node, place);
  Json entry{
      {"kind", kind.name},
      {"place", placeJson(place)},
      {"position", textJson(node.graphicPosition)},
      {"positionPlace", placeJson(node.positionPlace)},
      {"level", node.graphicLevel},
      {"label", textJson(node.decal)},
      {"visible", node.iconArray != nullptr},
      {"keys", keysJson(node.componentIndex, nextKey)},
      {"dataInputs", pinsJson(node.numberOfDataInputs, node.dataInputs)},
      {"controlInputs", pinsJson(node.numberOfControlInputs, node.controlInputs)},
      {"outputs", pinsJson(node.numberOfOutputs, node.outputs)},
      {"integerParameters", pinsJson(node.numberOfIntegerParameters, node.integerParameters)},
      {"byteParameters", bytesJson(node.numberOfByteParameters, node.byteParameters)},
      {"internalVariables",
       {node.numberOfInternal32BitVariables, node.numberOfInternal16BitVariables,
        node.numberOfInternal8BitVariables}},
      {"outputOverloadable", node.outputOverloadable},
      {"selfActivating", node.selfActivating}};
  return entry.dump();
}

// A key bound to no component could not be registered again, nor one bound
// out of component order.
void checkKeys() {
  const int components = phaseOne->componentList.numberOfComponents;
  int last = 0;
  for (SwitchNode *s = phaseOne->switchList.start; s; last = s->componentNumber, s = s->ptr)
    if (s->componentNumber < last || s->componentNumber >= components)
      cannotWrite(signalPlace(s->signalSerialNumber), "netlist (-n)",
                  text({"key ", static_cast<int>(static_cast<unsigned char>(s->keyChar))}),
                  "a key is bound to no component");
}

// "[\n<line>,\n<line>\n  ]"
void appendList(std::string &out, const std::vector<std::string> &lines) {
  out += "[";
  for (size_t i = 0; i < lines.size(); i++)
    out += (i ? ",\n    " : "\n    ") + lines[i];
  out += lines.empty() ? "]" : "\n  ]";
}

} // namespace

std::string netlistText(const char *program) {
  checkKeys();
  std::vector<std::string> signals, components;
  // Zero and One, serial numbers 0 and 1, are in every netlist.
  SignalNode *node = phaseOne->signalList.start;
  for (int skipped = 0; node && skipped < 2; skipped++)
    node = node->ptr;
  while (node)
    signals.push_back(declarationLine(node));
  SwitchNode *nextKey = phaseOne->switchList.start;
  for (ComponentNode *c = phaseOne->componentList.start; c; c = c->ptr)
    components.push_back(componentLine(*c, nextKey));
  std::string out = "{\n  \"kirvan-netlist\": 1,\n  \"program\": ";
  out += textJson(baseNameOf(program).c_str()).dump();
  out += ",\n  \"signals\": ";
  appendList(out, signals);
  out += ",\n  \"components\": ";
  appendList(out, components);
  out += "\n}\n";
  return out;
}

void writeNetlist(const char *fileName, const char *program) {
  if (phaseOne->fatalDiagnosticCount > 0)
    return;
  if (!replaceWithText(fileName, netlistText(program)))
    refuseOutput("-n", fileName, strerror(errno));
}

} // namespace kirvan
