import { openDB } from "idb";
import { describe, expect, it } from "vitest";
import { OFFLINE_DB_NAME, OFFLINE_DB_VERSION, openOfflineDb } from "./db";

describe("offline database", () => {
  it("upgrades an older database by adding only the missing stores, keeping their contents", async () => {
    const old = await openDB(OFFLINE_DB_NAME, 2, {
      upgrade(db) {
        db.createObjectStore("query-cache");
        db.createObjectStore("outbox", { keyPath: "seq", autoIncrement: true });
      },
    });
    await old.put("query-cache", "kept", "lomerp-qc-1-1");
    old.close();

    const db = await openOfflineDb();
    expect(db.version).toBe(OFFLINE_DB_VERSION);
    expect([...db.objectStoreNames].sort()).toEqual(["backup-files", "get-cache", "outbox", "outbox-failed", "query-cache"]);
    expect(await db.get("query-cache", "lomerp-qc-1-1")).toBe("kept");
    expect(await openOfflineDb()).toBe(db);
  });
});
