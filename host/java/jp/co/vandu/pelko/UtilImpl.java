package jp.co.vandu.pelko;

import pelko.host.HostRecord;

/** The host's utilities: records each call and answers with what it has been told. */
public final class UtilImpl {
    private static final String CLS = "jp/co/vandu/pelko/UtilImpl";
    private static final String S2 = "(Ljava/lang/String;Ljava/lang/String;)V";
    private static final String S3 = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

    public static volatile boolean networkEnabled = false;
    public static volatile String installedApp = null;
    public static volatile int bannerHeight = 0;
    public static volatile int iconHeight = 0;
    public static volatile String appName = "";

    private UtilImpl() {}

    public static boolean isEnableUseNetwork() {
        HostRecord.record(CLS, "isEnableUseNetwork", "()Z");
        return networkEnabled;
    }

    public static boolean isInstalled(String appId) {
        HostRecord.record(CLS, "isInstalled", "(Ljava/lang/String;)Z", appId);
        return appId != null && appId.equals(installedApp);
    }

    public static void execByURL(String url) { HostRecord.record(CLS, "execByURL", "(Ljava/lang/String;)V", url); }

    public static void execTweet(String m, String u) { HostRecord.record(CLS, "execTweet", S2, m, u); }
    public static void execFacebook(String m, String u) { HostRecord.record(CLS, "execFacebook", S2, m, u); }
    public static void execLine(String m, String u) { HostRecord.record(CLS, "execLine", S2, m, u); }
    public static void execKakaotalk(String m, String u) { HostRecord.record(CLS, "execKakaotalk", S2, m, u); }
    public static void execWeibo(String m, String u) { HostRecord.record(CLS, "execWeibo", S2, m, u); }
    public static void execWechat(String m, String u) { HostRecord.record(CLS, "execWechat", S2, m, u); }

    public static void execTweetWithImage(String m, String u, String i) {
        HostRecord.record(CLS, "execTweetWithImage", S3, m, u, i);
    }
    public static void execFacebookWithImage(String m, String u, String i) {
        HostRecord.record(CLS, "execFacebookWithImage", S3, m, u, i);
    }
    public static void execLineWithImage(String m, String u, String i) {
        HostRecord.record(CLS, "execLineWithImage", S3, m, u, i);
    }
    public static void execKakaotalkWithImage(String m, String u, String i) {
        HostRecord.record(CLS, "execKakaotalkWithImage", S3, m, u, i);
    }
    public static void execWeiboWithImage(String m, String u, String i) {
        HostRecord.record(CLS, "execWeiboWithImage", S3, m, u, i);
    }
    public static void execWechatWithImage(String m, String u, String i) {
        HostRecord.record(CLS, "execWechatWithImage", S3, m, u, i);
    }

    public static int getAdBannerHeight() {
        HostRecord.record(CLS, "getAdBannerHeight", "()I");
        return bannerHeight;
    }

    public static int getAdIconHeight() {
        HostRecord.record(CLS, "getAdIconHeight", "()I");
        return iconHeight;
    }

    public static String getAppName() {
        HostRecord.record(CLS, "getAppName", "()Ljava/lang/String;");
        return appName;
    }

    /** As a phone's host does: the shared picture is deleted once the share has taken it. */
    public static void removeFile(String path) {
        HostRecord.record(CLS, "removeFile", "(Ljava/lang/String;)V", path);
        java.io.File file = path == null ? null : new java.io.File(path);
        if (file != null && file.exists() && !file.delete()) {
            System.err.println("UtilImpl.removeFile: could not delete " + path);
        }
    }
}
