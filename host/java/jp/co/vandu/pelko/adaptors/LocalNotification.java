package jp.co.vandu.pelko.adaptors;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.ScheduledFuture;
import java.util.concurrent.TimeUnit;
import pelko.host.HostRecord;

/** The host's local notifications: each is shown once its interval has passed, unless cancelled. */
public final class LocalNotification {
    private static final String CLS = "jp/co/vandu/pelko/adaptors/LocalNotification";
    /** Milliseconds per interval unit: seconds, unless a test wants it quicker. */
    public static volatile long unitMillis = 1000;

    private static final ScheduledExecutorService timer = Executors.newSingleThreadScheduledExecutor(r -> {
        Thread t = new Thread(r, "notifications");
        t.setDaemon(true);
        return t;
    });
    private static final Map<Integer, ScheduledFuture<?>> pending = new HashMap<>();
    private static final List<String> shown = new ArrayList<>();

    private LocalNotification() {}

    public static void showLocalNotification(String message, int interval, int tag) {
        HostRecord.record(CLS, "showLocalNotification", "(Ljava/lang/String;II)V", message, interval, tag);
        synchronized (pending) {
            ScheduledFuture<?> earlier = pending.remove(tag);
            if (earlier != null) earlier.cancel(false);
            pending.put(tag, timer.schedule(() -> {
                synchronized (pending) {
                    pending.remove(tag);
                    shown.add(tag + " " + message);
                    pending.notifyAll();
                }
            }, Math.max(0, interval) * unitMillis, TimeUnit.MILLISECONDS));
        }
    }

    public static void cancelLocalNotification(int tag) {
        HostRecord.record(CLS, "cancelLocalNotification", "(I)V", tag);
        synchronized (pending) {
            ScheduledFuture<?> f = pending.remove(tag);
            if (f != null) f.cancel(false);
        }
    }

    /** Tags still waiting for their time. */
    public static int[] pendingTags() {
        synchronized (pending) {
            return pending.keySet().stream().mapToInt(Integer::intValue).sorted().toArray();
        }
    }

    /** "tag message" of each notification shown so far, waiting up to timeoutMillis for count of them. */
    public static String[] awaitShown(int count, long timeoutMillis) throws InterruptedException {
        long end = System.currentTimeMillis() + timeoutMillis;
        synchronized (pending) {
            while (shown.size() < count) {
                long left = end - System.currentTimeMillis();
                if (left <= 0) break;
                pending.wait(left);
            }
            return shown.toArray(new String[0]);
        }
    }
}
