package net.nend.NendModule;

import pelko.host.HostRecord;

/** Stands in for the nend network's icon host class: records the two calls our icon operations make. */
public final class NendIconModule {
    private static final String CLS = "net/nend/NendModule/NendIconModule";

    private NendIconModule() {}

    public static void createIconView(float x, float y) {
        HostRecord.record(CLS, "createIconView", "(FF)V", x, y);
    }

    public static void createNADIconViewMulti(float y, int count) {
        HostRecord.record(CLS, "createNADIconViewMulti", "(FI)V", y, count);
    }
}
