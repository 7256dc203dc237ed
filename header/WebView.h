// Copyright the Kirvan developers. MIT licence: see LICENSE.
// The web view (option -b): the live schematic served to a browser on the
// loopback only, behind a random token. The server runs on threads of its
// own and never touches the simulation: the simulation thread publishes
// snapshots (the picture and the state) and takes the page's input from a
// queue when it polls the window.
#ifndef KIRVAN_WEBVIEW_H
#define KIRVAN_WEBVIEW_H

#include <string>

namespace kirvan {

// Starts serving on 127.0.0.1 at webPort and prints the address once on
// standard error; a port that cannot be had is reported and ends the process
// with status 1. Nothing without -b.
void openWebView();
// True from openWebView to closeWebView: the page can drive the run, which
// then waits for input as a windowed run does.
bool webViewOpen();
// On the simulation thread, where the window is polled: publishes the
// picture when a frame is due (at most about 30 a second) and takes one input
// of the page as a window event; eventType stays noEvent when none waits.
void pollWebView(int &eventType, int &keyChar);
// Publishes the last picture, tells the pages that the run has ended and
// stops the server.
void closeWebView();

// The state as the page and GET /state read it: time, halted, and the probes
// and switches with their levels as letters (0 U X Z 1).
std::string stateJson();

} // namespace kirvan

#endif
