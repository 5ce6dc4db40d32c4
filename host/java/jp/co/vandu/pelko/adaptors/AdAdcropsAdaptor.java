package jp.co.vandu.pelko.adaptors;

import pelko.host.HostRecord;

/** The host's Adcrops offer wall and its background task: records each call. */
public final class AdAdcropsAdaptor {
    private static final String CLS = "jp/co/vandu/pelko/adaptors/AdAdcropsAdaptor";

    private AdAdcropsAdaptor() {}

    public static void show() {
        HostRecord.record(CLS, "show", "()V");
    }

    public static void startTask() {
        HostRecord.record(CLS, "startTask", "()V");
    }

    public static void stopTask() {
        HostRecord.record(CLS, "stopTask", "()V");
    }
}
