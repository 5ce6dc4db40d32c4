package pelko.host;

import java.io.IOException;
import java.math.BigDecimal;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;
import jp.co.vandu.pelko.LumoMainActivity;
import pelko.engine.EngineActivity;

/**
 * Runs the whole game headless inside this JVM, frame by frame on this thread as a phone's render
 * thread would, driven by a harness script (the desktop harness's format). Host codes are sent
 * from a Java thread of their own, as a phone's UI thread sends them.
 *
 * With --gl the frames are drawn into an OpenGL ES 2 context that this thread holds (an EGL
 * pbuffer, as a phone's GL view gives its render thread); the script may then also take
 * "screenshot FILE", "capture FILE" and "lose-context" (the context destroyed and another made,
 * as a phone does across a pause).
 *
 * <pre>HeadlessLauncher --assets DIR [--data DIR] [--epoch S] [--seed N] [--load-delay N]
 *                  [--script FILE] [--frames N] [--dump FILE] [--gl yes]</pre>
 */
public final class HeadlessLauncher {
    private static final int WIDTH = 640;
    private static final int HEIGHT = 1136;

    private HeadlessLauncher() {}

    private static final class BadArguments extends Exception {
        private static final long serialVersionUID = 1L;

        BadArguments(String message) { super(message); }
    }

    private static long epoch = 1800000000L;
    private static int seed = 1;
    private static int loadDelay = 1;
    private static String assets;
    private static String data;
    private static String script;
    private static String dump;
    private static long frames;
    private static int status;
    private static boolean gl;
    private static long surface;

    private static boolean makeSurface() {
        surface = EglSurface.create(WIDTH, HEIGHT);
        if (surface == 0) return false;
        EngineActivity.nativeSurface(WIDTH, HEIGHT, 1.0f);
        return true;
    }

    public static void main(String[] args) throws Exception {
        // The hooks live in the testing library; set before the classes that load it are used.
        if (System.getProperty("pelko.library") == null) System.setProperty("pelko.library", "pelko_testing");
        List<String[]> commands;
        try {
            parse(args);
            commands = script == null ? new ArrayList<>() : readScript(Path.of(script));
        } catch (BadArguments e) {
            System.err.println("launcher: " + e.getMessage());
            System.exit(2);
            return;
        }
        Path temp = null;
        if (data == null) {
            temp = Files.createTempDirectory("pelko-hosted-");
            data = temp.toString();
        }
        HostedHarness.replay(epoch, seed, loadDelay);
        if (gl && !makeSurface()) {
            System.err.println("launcher: no GL context");
            System.exit(1);
        }
        if (!EngineActivity.nativeStart(assets, data, WIDTH, HEIGHT)) {
            System.err.println("launcher: the game did not start");
            System.exit(1);
        }
        boolean running = true;
        for (String[] c : commands) {
            running = execute(c);
            if (!running) break;
        }
        for (long i = 0; running && i < frames; ++i) running = frame();
        if (dump != null) writeDump(dump);
        EngineActivity.nativeStop();
        if (surface != 0) EglSurface.destroy(surface);
        HostedHarness.end();
        if (temp != null) removeAll(temp);
        System.exit(status);
    }

    private static boolean frame() {
        HostedHarness.tick();
        return EngineActivity.nativeFrame();
    }

    private static boolean frames(long n) {
        for (long i = 0; i < n; ++i)
            if (!frame()) return false;
        return true;
    }

    // Design points (origin bottom left) to the screen's pixels (origin top left).
    private static void touch(int phase, String x, String y) {
        EngineActivity.nativeTouch(phase, 0, Float.parseFloat(x), HEIGHT - Float.parseFloat(y));
    }

    private static boolean execute(String[] c) throws InterruptedException {
        switch (c[0]) {
            case "frames": return frames(Long.parseLong(c[1]));
            case "wait": return frames((micros(c[1]) * 60 + 999999) / 1000000);
            case "tap":
                touch(EngineActivity.TOUCH_BEGAN, c[1], c[2]);
                touch(EngineActivity.TOUCH_ENDED, c[1], c[2]);
                return frame();
            case "down": touch(EngineActivity.TOUCH_BEGAN, c[1], c[2]); return true;
            case "move": touch(EngineActivity.TOUCH_MOVED, c[1], c[2]); return true;
            case "up": touch(EngineActivity.TOUCH_ENDED, c[1], c[2]); return true;
            case "back": EngineActivity.nativeBack(); return true;
            case "background": EngineActivity.nativePause(); return true;
            case "foreground": EngineActivity.nativeResume(); return true;
            case "advance": HostedHarness.advance(micros(c[1])); return true;
            case "host": {
                int code = Integer.parseInt(c[1]);
                Thread ui = new Thread(() -> LumoMainActivity.QivCallC(code), "host-ui");
                ui.start();
                ui.join();
                return true;
            }
            case "dump": writeDump(c[1]); return true;
            case "screenshot":
                if (HostedHarness.screenshot(c[1]) != 0) {
                    System.err.println("launcher: cannot write the screenshot " + c[1]);
                    status = 1;
                }
                return true;
            case "capture": HostedHarness.capture(Path.of(c[1]).toAbsolutePath().toString()); return true;
            case "lose-context":
                EglSurface.destroy(surface);
                if (!makeSurface()) throw new IllegalStateException("no GL context after the loss");
                return true;
            default: throw new IllegalStateException(c[0]);
        }
    }

    private static void writeDump(String path) {
        int result = HostedHarness.dump(path, LumoMainActivity.takeCommands());
        if (result == 3) {
            System.err.println("launcher: the state holds a NaN or an infinity; dump " + path + " not written");
            status = 3;
        } else if (result != 0) {
            System.err.println("launcher: cannot write the dump " + path);
            status = 1;
        }
    }

    private static long micros(String seconds) {
        return new BigDecimal(seconds).movePointRight(6).longValueExact();
    }

    private static void parse(String[] args) throws BadArguments {
        for (int i = 0; i < args.length; ++i) {
            String a = args[i];
            if (i + 1 >= args.length) throw new BadArguments(a + " needs a value");
            String v = args[++i];
            try {
                switch (a) {
                    case "--assets": assets = v; break;
                    case "--data": data = v; break;
                    case "--script": script = v; break;
                    case "--dump": dump = v; break;
                    case "--epoch": epoch = Long.parseLong(v); break;
                    case "--seed": seed = (int) Long.parseLong(v); break;
                    case "--load-delay": loadDelay = Integer.parseInt(v); break;
                    case "--frames": frames = Long.parseLong(v); break;
                    case "--gl": gl = v.equals("yes"); break;
                    default: throw new BadArguments("unknown argument '" + a + "'");
                }
            } catch (NumberFormatException e) {
                throw new BadArguments(a + " takes a number, not '" + v + "'");
            }
        }
        if (assets == null) throw new BadArguments("--assets DIR is needed");
    }

    // The harness's script format; the commands a hosted game cannot take are refused up front.
    private static List<String[]> readScript(Path path) throws BadArguments {
        List<String> lines;
        try {
            lines = Files.readAllLines(path);
        } catch (IOException e) {
            throw new BadArguments("cannot read the script " + path);
        }
        List<String[]> out = new ArrayList<>();
        for (int n = 0; n < lines.size(); ++n) {
            String line = lines.get(n);
            int hash = line.indexOf('#');
            String[] w = (hash >= 0 ? line.substring(0, hash) : line).trim().split("\\s+");
            if (w.length == 0 || w[0].isEmpty()) continue;
            int want;
            switch (w[0]) {
                case "frames": case "wait": case "advance": case "host": case "dump": want = 1; break;
                case "tap": case "down": case "move": case "up": want = 2; break;
                case "back": case "background": case "foreground": want = 0; break;
                case "screenshot": case "capture": if (!gl) throw new BadArguments("line " + (n + 1) + ": " + line + ": needs --gl yes"); want = 1; break;
                case "lose-context": if (!gl) throw new BadArguments("line " + (n + 1) + ": " + line + ": needs --gl yes"); want = 0; break;
                default: throw new BadArguments("line " + (n + 1) + ": " + line + ": not supported here");
            }
            if (w.length != want + 1) throw new BadArguments("line " + (n + 1) + ": " + line + ": wrong arguments");
            try {
                if (w[0].equals("wait") || w[0].equals("advance")) micros(w[1]);
                if (w[0].equals("frames")) Long.parseLong(w[1]);
                if (w[0].equals("host")) Integer.parseInt(w[1]);
                if (want == 2) {
                    Float.parseFloat(w[1]);
                    Float.parseFloat(w[2]);
                }
            } catch (NumberFormatException | ArithmeticException e) {
                throw new BadArguments("line " + (n + 1) + ": " + line + ": bad number");
            }
            out.add(w);
        }
        return out;
    }

    private static void removeAll(Path dir) throws IOException {
        try (Stream<Path> paths = Files.walk(dir)) {
            for (Path p : paths.sorted(Comparator.reverseOrder()).toList()) Files.deleteIfExists(p);
        }
    }
}
