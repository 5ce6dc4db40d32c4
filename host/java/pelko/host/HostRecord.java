package pelko.host;

import java.util.ArrayList;
import java.util.List;

/** Every call the native side makes into the host classes, in arrival order, from any thread. */
public final class HostRecord {
    private static final List<String> calls = new ArrayList<>();

    private HostRecord() {}

    /** One line: class path, method and signature, then the arguments between brackets. */
    public static void record(String cls, String method, String signature, Object... args) {
        StringBuilder line = new StringBuilder(cls).append('.').append(method).append(signature).append(" [");
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            line.append(args[i]);
        }
        line.append(']');
        synchronized (calls) {
            calls.add(line.toString());
        }
    }

    /** The calls recorded since the last take. */
    public static String[] take() {
        synchronized (calls) {
            String[] out = calls.toArray(new String[0]);
            calls.clear();
            return out;
        }
    }
}
