package jp.co.vandu.pelko;

import java.util.ArrayList;
import java.util.List;
import pelko.host.HostRecord;

/** The host activity's command channel: it records the command words it is sent. */
public final class LumoMainActivity {
    private static final List<String> commands = new ArrayList<>();

    private LumoMainActivity() {}

    public static void QivCallJava(String command) {
        HostRecord.record("jp/co/vandu/pelko/LumoMainActivity", "QivCallJava", "(Ljava/lang/String;)V", command);
        synchronized (commands) {
            commands.add(command);
        }
    }

    /** The command words sent since the last take. */
    public static String[] takeCommands() {
        synchronized (commands) {
            String[] out = commands.toArray(new String[0]);
            commands.clear();
            return out;
        }
    }

    /** The host's numeric codes to the game. */
    public static native void QivCallC(int code);
}
