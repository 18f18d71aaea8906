# The same work as webkit_bench.cpp, done through PyGObject over the same WebKitGTK: a view with
# an ephemeral context in a shown GTK window, driven by GLib's default context. Prints the
# seconds the measured loop took, nothing else.
#   webkit_baseline.py evaluate COUNT     COUNT evaluations of "1+1", one after the other
#   webkit_baseline.py load URL           a load of URL until it finishes, after a first one
import sys
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

Gtk.init(None)
context = WebKit2.WebContext.new_ephemeral()
view = WebKit2.WebView.new_with_context(context)
window = Gtk.Window(type=Gtk.WindowType.POPUP)
window.add(view)
window.resize(320, 240)
window.show_all()
main = GLib.MainContext.default()


def run_until(done):
    while not done():
        main.iteration(True)


def load(url):
    finished = []

    def changed(_view, event):
        if event == WebKit2.LoadEvent.FINISHED:
            finished.append(True)

    handler = view.connect("load-changed", changed)
    view.load_uri(url)
    run_until(lambda: finished)
    view.disconnect(handler)


def evaluate(script):
    answer = []
    view.evaluate_javascript(script, -1, None, None, None,
                             lambda v, result: answer.append(v.evaluate_javascript_finish(result)))
    run_until(lambda: answer)
    return answer[0]


mode = sys.argv[1]
if mode == "evaluate":
    load("about:blank")
    count = int(sys.argv[2])
    start = time.perf_counter()
    for _ in range(count):
        evaluate("1+1")
    print(time.perf_counter() - start)
else:
    # Warm as the library's side is: the page has been shown once before the measured load.
    load("about:blank")
    load(sys.argv[2])
    load("about:blank")
    start = time.perf_counter()
    load(sys.argv[2])
    print(time.perf_counter() - start)
