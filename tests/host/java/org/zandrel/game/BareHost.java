package org.zandrel.game;

/** A host object with none of the expected methods. */
public final class BareHost {
    public void unrelated() {}
}
