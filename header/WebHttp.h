// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The web view's HTTP server, a module of its own (libkirvan-web.so) that
// the library loads only when -b asks for it: the HTTP library it is built on
// brings a TLS library whose start-up costs every run a few milliseconds.
// The module knows HTTP only; what a request gets is the web view's answer
// through WebRoutes, called on the server's threads.
#ifndef KIRVAN_WEBHTTP_H
#define KIRVAN_WEBHTTP_H

#include <string>

namespace kirvan {

struct HttpReply {
  int status = 200;
  std::string type; // the body's Content-Type
  std::string body;
  bool noStore = false; // the reply must not be cached
};

class WebRoutes {
public:
  // Whether a request that carries this ?token= is answered at all.
  virtual bool authorised(const std::string &token) = 0;
  // Any GET but /events, and any POST.
  virtual HttpReply get(const std::string &path) = 0;
  virtual HttpReply post(const std::string &path, const std::string &body) = 0;
  // GET /events, a stream of server-sent events: begun unless refused with a
  // reply; then its messages one by one, each after the number of the frame
  // last sent, until one is the last; ended once whatever way it stopped.
  virtual bool beginStream(HttpReply &refusal) = 0;
  virtual std::string nextMessage(unsigned long &sent, bool &last) = 0;
  virtual void endStream() = 0;

protected:
  ~WebRoutes() = default;
};

class WebHttp {
public:
  virtual ~WebHttp() = default;
  // Binds the loopback address to the port (0: any free one): the port, or -1.
  virtual int bind(const char *address, int port) = 0;
  // Serves on the calling thread until stop.
  virtual void serve() = 0;
  virtual void stop() = 0;
};

// The module's one entry: a server answering through routes.
using MakeWebHttp = WebHttp *(WebRoutes &routes);
const char *const webModuleName = "libkirvan-web.so";
const char *const webModuleEntry = "kirvanMakeWebHttp";

} // namespace kirvan

#endif
