// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The web view's HTTP server on cpp-httplib, built as the module the library
// loads for -b. Every request passes the token check first; then GET
// /events streams, and every other GET and every POST gets the web view's
// reply.
#include "WebHttp.h"

#include <sys/socket.h>

#include <httplib.h>
#include <memory>

namespace kirvan {

namespace {

const size_t largestBody = 4096;

void answer(httplib::Response &res, const HttpReply &reply) {
  res.status = reply.status;
  if (reply.noStore)
    res.set_header("Cache-Control", "no-store");
  if (!reply.body.empty() || !reply.type.empty())
    res.set_content(reply.body, reply.type.c_str());
}

class Server : public WebHttp {
public:
  explicit Server(WebRoutes &routes);
  int bind(const char *address, int port) override;
  void serve() override { http.listen_after_bind(); }
  void stop() override { http.stop(); }

private:
  WebRoutes &routes;
  httplib::Server http;
  void stream(httplib::Response &res);
};

Server::Server(WebRoutes &routes) : routes(routes) {
  http.set_pre_routing_handler([this](const httplib::Request &req, httplib::Response &res) {
    if (this->routes.authorised(req.get_param_value("token")))
      return httplib::Server::HandlerResponse::Unhandled;
    answer(res, {403, "text/plain; charset=utf-8",
                 "this address needs the token the program printed\n", false});
    return httplib::Server::HandlerResponse::Handled;
  });
  http.Get("/events", [this](const httplib::Request &, httplib::Response &res) { stream(res); });
  http.Get(".*", [this](const httplib::Request &req, httplib::Response &res) {
    answer(res, this->routes.get(req.path));
  });
  http.Post(".*", [this](const httplib::Request &req, httplib::Response &res) {
    answer(res, this->routes.post(req.path, req.body));
  });
  http.set_payload_max_length(largestBody);
  // The library's default also shares the port (SO_REUSEPORT): a second run
  // on it would get half of this one's requests.
  http.set_socket_options([](int socket) {
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
}

int Server::bind(const char *address, int port) {
  if (port == 0)
    return http.bind_to_any_port(address);
  return http.bind_to_port(address, port) ? port : -1;
}

void Server::stream(httplib::Response &res) {
  HttpReply refusal;
  if (!routes.beginStream(refusal)) {
    answer(res, refusal);
    return;
  }
  res.set_header("Cache-Control", "no-store");
  auto sent = std::make_shared<unsigned long>(0);
  res.set_chunked_content_provider(
      "text/event-stream",
      [this, sent](size_t, httplib::DataSink &sink) {
        bool last = false;
        const std::string message = routes.nextMessage(*sent, last);
        if (!sink.write(message.data(), message.size()))
          return false;
        if (last)
          sink.done();
        return true;
      },
      [this](bool) { routes.endStream(); });
}

} // namespace

} // namespace kirvan

extern "C" kirvan::WebHttp *kirvanMakeWebHttp(kirvan::WebRoutes &routes) {
  return new kirvan::Server(routes);
}
