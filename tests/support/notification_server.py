#!/usr/bin/python3
"""A desktop notification server for the tests, on the session bus of $DBUS_SESSION_BUS_ADDRESS.

Usage: notification_server.py CALL_LOG
Owns org.freedesktop.Notifications, prints "ready" on stdout once it does and serves until
killed. Every Notify and CloseNotification is appended to CALL_LOG as one JSON object a line.
"""
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Server(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, PATH)
        self.log = log
        self.next_id = 1
        self.open = set()

    def record(self, call):
        with open(self.log, "a", encoding="utf-8") as out:
            out.write(json.dumps(call) + "\n")

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["test notification server", "pelko tests", "1.0", "1.2"]

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        # A replaced notification keeps its id, as the protocol has it.
        nid = int(replaces_id) if replaces_id else self.next_id
        if not replaces_id:
            self.next_id += 1
        self.open.add(nid)
        self.record({"call": "Notify", "app": str(app_name), "replaces": int(replaces_id),
                     "summary": str(summary), "body": str(body), "id": nid})
        return nid

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.record({"call": "CloseNotification", "id": int(nid), "open": int(nid) in self.open})
        if int(nid) in self.open:
            self.open.discard(int(nid))
            self.NotificationClosed(nid, 3)  # 3: closed by a CloseNotification call

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, action):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(NAME, bus, do_not_queue=True)
    server = Server(bus, sys.argv[1])
    print("ready", flush=True)
    GLib.MainLoop().run()
    del server, name


if __name__ == "__main__":
    main()
