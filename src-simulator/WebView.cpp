// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The web view. The simulation thread draws the picture and the state at most
// about 30 times a second, and publishes them only when they changed, with
// the change from the frame before (one run of lines of the SVG, which draws
// one element per line). Server threads only copy what was published and
// queue the page's input; every request must carry the token. The HTTP
// server is a module loaded by openWebView.
#include "WebView.h"

#include <dlfcn.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "FandCOp.h"
#include "KeyScript.h"
#include "KirvanError.h"
#include "Ph2.h"
#include "Ph3.h"
#include "Ph4.h"
#include "Ph5.h"
#include "SvgCanvas.h"
#include "WebHttp.h"
#include "cmdLine.h"
#include "ssiRT.h"

namespace kirvan {

extern const char webPage[]; // the page, embedded at build time (WebView.html)

namespace {

const long long frameNanoseconds = 33000000;
const auto firstFrameWait = std::chrono::seconds(10);
const auto keepAliveEvery = std::chrono::seconds(10);
const auto endGrace = std::chrono::milliseconds(500);
const size_t mostWaitingInputs = 1024;
const int mostStreams = 4; // each holds a server thread
const size_t tokenBytes = 16;

struct Input {
  int eventType;
  int keyChar;
};

// What the page is sent: the frame as a whole, and as the change from the
// frame numbered one less.
struct Published {
  unsigned long number = 0;
  std::string svg, state;
  std::string wholeEvent, changeEvent;
};

class Routes : public WebRoutes {
public:
  bool authorised(const std::string &token) override;
  HttpReply get(const std::string &path) override;
  HttpReply post(const std::string &path, const std::string &body) override;
  bool beginStream(HttpReply &refusal) override;
  std::string nextMessage(unsigned long &sent, bool &last) override;
  void endStream() override;
};

class WebServer {
public:
  Routes routes;
  std::unique_ptr<WebHttp> http;
  std::thread thread;
  std::string token;
  std::mutex mutex; // guards what follows
  std::condition_variable changed;
  Published frame;
  std::deque<Input> inputs;
  bool ended = false;
  int streams = 0;
};

WebServer *server = nullptr;
// The simulation thread's own: the last frame's lines and when it was drawn.
std::vector<std::string> lastLines;
long long lastDrawn = 0;

long long nowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string randomToken() {
  unsigned char bytes[tokenBytes];
  size_t got = 0;
  while (got < tokenBytes) {
    ssize_t n = getrandom(bytes + got, tokenBytes - got, 0);
    if (n < 0) {
      fail(std::string("-b: no random token to be had: ") + std::strerror(errno) + "\n");
    }
    got += static_cast<size_t>(n);
  }
  std::string text;
  char hex[3];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    text += hex;
  }
  return text;
}

// Takes as long whatever the first difference, so that timing tells nothing.
bool sameToken(const std::string &given, const std::string &token) {
  unsigned char difference = given.size() == token.size() ? 0 : 1;
  for (size_t i = 0; i < token.size(); i++)
    difference |= static_cast<unsigned char>(token[i] ^ (i < given.size() ? given[i] : 0));
  return difference == 0;
}

std::string jsonString(const std::string &text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x80) { // bytes above 127 are taken as Latin-1
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

char levelLetter(SignalValue v) {
  static const char letters[] = "0UXZ1";
  const int i = static_cast<int>(v);
  return i >= 0 && i < 5 ? letters[i] : '?';
}

std::string labelled(const char *label, const std::string &levels) {
  return std::string("{\"label\":") + jsonString(label ? label : "") + ",\"level\":\"" + levels +
         "\"}";
}

// A probe's levels: one letter, or a byte probe's eight, its last input first.
bool probeLevels(int c, std::string &levels) {
  const functionPointer draw = phaseTwo->drawDynamic[c];
  if (draw != probe && draw != probebyte && draw != probebyteh)
    return false;
  levels.clear();
  for (int i = phaseTwo->numberOfDataInputs[c] - 1; i >= 0; i--)
    levels += levelLetter(phaseThree->currentSignals[phaseTwo->dataInputs[c][i]]);
  return true;
}

void splitLines(const std::string &text, std::vector<std::string> &lines) {
  lines.clear();
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
}

std::string event(const std::string &data) {
  return "event: frame\ndata: " + data + "\n\n";
}

// The change from the last frame's lines as one run: `removed` elements from
// element `from` on give way to the new lines. Empty when the head or the
// end differ, or when the run is most of the picture: then the whole is sent.
std::string changeData(const std::vector<std::string> &lines, const std::string &head) {
  const size_t headLines = 2; // the XML declaration and the svg element
  if (lastLines.size() <= headLines || lines.size() <= headLines)
    return "";
  size_t from = 0;
  while (from < lines.size() && from < lastLines.size() && lines[from] == lastLines[from])
    from++;
  size_t same = 0;
  while (same < lines.size() - from && same < lastLines.size() - from &&
         lines[lines.size() - 1 - same] == lastLines[lastLines.size() - 1 - same])
    same++;
  if (from < headLines || same == 0)
    return "";
  const size_t inserted = lines.size() - from - same;
  if (inserted * 2 > lines.size())
    return "";
  std::string data = head + ",\"from\":" + std::to_string(from - headLines) +
                     ",\"removed\":" + std::to_string(lastLines.size() - from - same) +
                     ",\"lines\":[";
  for (size_t i = from; i < from + inserted; i++)
    data += (i > from ? "," : "") + jsonString(lines[i]);
  return data + "]}";
}

void publish() {
  if (!phaseFive->tiledFlag)
    return;
  std::string svg = schematicSvg(true);
  // The first picture gathered the super probes, as the window's first does.
  phaseFive->superProbeCollect = 0;
  std::string state = stateJson();
  {
    std::lock_guard<std::mutex> lock(server->mutex);
    if (server->frame.number > 0 && svg == server->frame.svg && state == server->frame.state)
      return;
  }
  std::vector<std::string> lines;
  splitLines(svg, lines);
  Published next;
  {
    std::lock_guard<std::mutex> lock(server->mutex);
    next.number = server->frame.number + 1;
  }
  const std::string head = "{\"frame\":" + std::to_string(next.number) + ",\"state\":" + state;
  next.wholeEvent = event(head + ",\"svg\":" + jsonString(svg) + "}");
  const std::string change = changeData(lines, head);
  next.changeEvent = change.empty() ? next.wholeEvent : event(change);
  next.svg = std::move(svg);
  next.state = std::move(state);
  lastLines = std::move(lines);
  {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->frame = std::move(next);
  }
  server->changed.notify_all();
}

// Waits for the first frame; false when none came in time.
bool firstFrame(std::unique_lock<std::mutex> &lock) {
  return server->changed.wait_for(lock, firstFrameWait, [] {
    return server->frame.number > 0 || server->ended;
  }) && server->frame.number > 0;
}

HttpReply text(int status, const std::string &body) {
  return {status, "text/plain; charset=utf-8", body, false};
}

HttpReply queueInput(int eventType, int keyChar) {
  std::lock_guard<std::mutex> lock(server->mutex);
  if (server->inputs.size() >= mostWaitingInputs)
    return text(503, "too many inputs are waiting for the run\n");
  server->inputs.push_back({eventType, keyChar});
  return {204, "", "", false};
}

// A snapshot's part, once there is one.
HttpReply snapshot(std::string Published::*part, const char *type) {
  std::unique_lock<std::mutex> lock(server->mutex);
  if (!firstFrame(lock))
    return text(503, "the run has not drawn the schematic yet\n");
  return {200, type, server->frame.*part, true};
}

// "x y" in picture pixels, each 0 to 4095.
bool pointerBody(const std::string &body, const char *format, int &x, int &y, char *word) {
  char end;
  int n = word ? std::sscanf(body.c_str(), format, word, &x, &y, &end)
               : std::sscanf(body.c_str(), format, &x, &y, &end);
  return n == (word ? 3 : 2) && x >= 0 && y >= 0 && x <= 4095 && y <= 4095;
}

HttpReply postKey(const std::string &body) {
  ScriptedKey key{};
  if (body.find('\0') != std::string::npos || !parseKeyName(body.c_str(), key))
    return text(400,
                "the key must be one printable character, F1 to F35, Left, Up, Right or Down\n");
  return queueInput(key.eventType, key.keyChar);
}

HttpReply postClick(const std::string &body) {
  int x, y;
  if (!pointerBody(body, "%d %d%c", x, y, nullptr))
    return text(400, "a click is \"x y\", picture pixels from 0 to 4095\n");
  return queueInput(paneClickEvent, packPointer(1, x, y));
}

HttpReply postWheel(const std::string &body) {
  int x, y;
  char way[4] = "";
  const bool read = pointerBody(body, "%3s %d %d%c", x, y, way);
  const std::string direction = way;
  if (!read || (direction != "in" && direction != "out"))
    return text(400, "a wheel step is \"in x y\" or \"out x y\", picture pixels 0 to 4095\n");
  const int wheelUp = 4, wheelDown = 5;
  return queueInput(buttonPressEvent, packPointer(direction == "in" ? wheelUp : wheelDown, x, y));
}

const HttpReply notFound = {404, "", "", false};

bool Routes::authorised(const std::string &token) {
  return sameToken(token, server->token);
}

HttpReply Routes::get(const std::string &path) {
  if (path == "/")
    return {200, "text/html; charset=utf-8", webPage, false};
  if (path == "/svg")
    return snapshot(&Published::svg, "image/svg+xml");
  if (path == "/state")
    return snapshot(&Published::state, "application/json");
  return notFound;
}

HttpReply Routes::post(const std::string &path, const std::string &body) {
  if (path == "/key")
    return postKey(body);
  if (path == "/click")
    return postClick(body);
  if (path == "/wheel")
    return postWheel(body);
  return notFound;
}

bool Routes::beginStream(HttpReply &refusal) {
  std::lock_guard<std::mutex> lock(server->mutex);
  if (server->streams >= mostStreams) {
    refusal = text(503, "too many pages are watching this run\n");
    return false;
  }
  server->streams++;
  return true;
}

// The next message of one page's stream, or a comment after a keep-alive wait.
std::string Routes::nextMessage(unsigned long &sent, bool &last) {
  std::unique_lock<std::mutex> lock(server->mutex);
  server->changed.wait_for(lock, keepAliveEvery,
                           [&] { return server->frame.number != sent || server->ended; });
  last = false;
  if (server->frame.number != sent) {
    const bool following = server->frame.number == sent + 1;
    sent = server->frame.number;
    return following ? server->frame.changeEvent : server->frame.wholeEvent;
  }
  if (server->ended) {
    last = true;
    return "event: end\ndata: {}\n\n";
  }
  return ": still running\n\n";
}

void Routes::endStream() {
  {
    std::lock_guard<std::mutex> lock(server->mutex);
    server->streams--;
  }
  server->changed.notify_all();
}

// The directories the dynamic linker searches for the program's own
// libraries, in its order: LD_LIBRARY_PATH, the program's run path, the
// system's. They are asked of the program's own handle, since a plain
// dlopen searches the run path of its caller, which under AddressSanitizer
// is the sanitizer's library.
std::vector<std::string> librarySearchPath() {
  void *program = dlopen(nullptr, RTLD_LAZY);
  Dl_serinfo size;
  if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
    return {};
  std::vector<Dl_serinfo> room(size.dls_size / sizeof(Dl_serinfo) + 1);
  Dl_serinfo *info = room.data();
  *info = size;
  if (dlinfo(program, RTLD_DI_SERINFO, info) != 0)
    return {};
  std::vector<std::string> folders;
  for (unsigned i = 0; i < info->dls_cnt; i++)
    folders.push_back(info->dls_serpath[i].dls_name);
  return folders;
}

// The HTTP server, from the module installed beside the library: the first
// one found in the program's library search path.
std::unique_ptr<WebHttp> loadServer(WebRoutes &routes) {
  const std::string cannot = std::string("-b: the web view's server cannot be loaded: ");
  std::string searched;
  for (const std::string &folder : librarySearchPath()) {
    const std::string path = folder + "/" + webModuleName;
    searched += (searched.empty() ? "" : ":") + folder;
    if (access(path.c_str(), F_OK) != 0)
      continue;
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void *entry = module ? dlsym(module, webModuleEntry) : nullptr;
    if (!entry) {
      const char *why = dlerror();
      fail(cannot + (why ? why : path) + "\n");
    }
    return std::unique_ptr<WebHttp>(reinterpret_cast<MakeWebHttp *>(entry)(routes));
  }
  fail(cannot + webModuleName + " is in none of the program's library folders (" + searched +
       ")\n");
}

// A run without a window whose picture has the size -g gives: clicks and the
// wheel then land where the page shows them.
void sizeWindowlessPicture() {
  Windex &w = *phaseFive->windexPointer;
  if (!w.display)
    pictureSize(w, w.xPixels, w.yPixels);
}

} // namespace

std::string stateJson() {
  std::string json = "{\"time\":" + std::to_string(phaseFour->time) +
                     ",\"halted\":" + (haltFlag ? "true" : "false") + ",\"probes\":[";
  std::string levels;
  bool first = true;
  for (int c = 0; c < phaseTwo->numberOfComponents; c++) {
    if (!probeLevels(c, levels))
      continue;
    json += (first ? "" : ",") + labelled(phaseTwo->decal[c], levels);
    first = false;
  }
  json += "],\"switches\":[";
  for (int i = 0; i < phaseTwo->numberOfSwitches; i++) {
    const int *a = phaseTwo->activationsFromWindow[i];
    json +=
        (i ? "," : "") + labelled(phaseTwo->decal[a[1]],
                                  std::string(1, levelLetter(phaseThree->currentSignals[a[2]])));
  }
  return json + "]}";
}

void openWebView() {
  if (webPort < 0)
    return;
  server = new WebServer;
  server->token = randomToken();
  server->http = loadServer(server->routes);
  const char *loopback = "127.0.0.1";
  const int port = server->http->bind(loopback, webPort);
  if (port < 0) {
    fail("-b " + std::to_string(webPort) + ": cannot serve on " + loopback + ":" +
         std::to_string(webPort) + " (the port is taken or not allowed)\n");
  }
  server->thread = std::thread([] { server->http->serve(); });
  std::cerr << "schematic at http://" << loopback << ":" << port << "/?token=" << server->token
            << "\n";
  flushConsole();
}

bool webViewOpen() {
  return server != nullptr;
}

void pollWebView(int &eventType, int &keyChar) {
  if (!server)
    return;
  const long long now = nowNanoseconds();
  if (now - lastDrawn >= frameNanoseconds) {
    if (lastDrawn == 0)
      sizeWindowlessPicture();
    lastDrawn = now;
    publish();
  }
  std::lock_guard<std::mutex> lock(server->mutex);
  if (server->inputs.empty())
    return;
  eventType = server->inputs.front().eventType;
  keyChar = server->inputs.front().keyChar;
  server->inputs.pop_front();
}

void closeWebView() {
  if (!server)
    return;
  publish();
  {
    std::unique_lock<std::mutex> lock(server->mutex);
    server->ended = true;
    server->changed.notify_all();
    // The pages that watch are told, as far as they are listening.
    server->changed.wait_for(lock, endGrace, [] { return server->streams == 0; });
  }
  server->http->stop();
  server->thread.join();
  delete server;
  server = nullptr;
}

} // namespace kirvan
