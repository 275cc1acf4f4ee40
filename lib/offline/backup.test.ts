import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it } from "vitest";
import { DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { apiClient } from "@/lib/api/client";
import { useAuthStore } from "@/lib/auth/store";
import { readBackupMeta, runLocalBackup, type BackupProgress } from "./backup";
import { clearBackupFiles, clearCachedPages, clearOfflineData } from "./clear";
import { writeCachedGet } from "./cached-get";
import { BACKUP_FILES_STORE, OUTBOX_FAILED_STORE, QUERY_CACHE_STORE, openOfflineDb } from "./db";
import { fetchAllPages } from "./fetch-all-pages";
import { countOutbox, enqueueOutbox } from "./outbox";
import { useOfflinePrefs } from "./prefs";
import { readOfflineUsage } from "./usage";

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
  enterDesktop();
  signIn();
  setOfflineMode(true);
});

function listEndpoint(path: string, total: number, reportedCount = total) {
  const offsets: number[] = [];
  server.use(
    http.get(`${DESKTOP_API}${path}`, ({ request }) => {
      const url = new URL(request.url);
      const limit = Number(url.searchParams.get("limit"));
      const offset = Number(url.searchParams.get("offset"));
      offsets.push(offset);
      const items = Array.from({ length: Math.max(0, Math.min(limit, total - offset)) }, (_, i) => ({ id: offset + i }));
      return HttpResponse.json({ items, count: reportedCount });
    }),
  );
  return offsets;
}

describe("reading a whole list", () => {
  it("fetches 1,234 items as three pages of 500", async () => {
    const offsets = listEndpoint("/clienti", 1234);
    const seen: number[] = [];
    const list = (await fetchAllPages("/clienti?q=ignored", (n) => seen.push(n))) as { items: unknown[]; count: number };
    expect(offsets).toEqual([0, 500, 1000]);
    expect(list.items).toHaveLength(1234);
    expect(list.count).toBe(1234);
    expect(seen).toEqual([500, 1000, 1234]);
  });

  it("stops after ceil(count / 500) + 1 requests when the count is wrong", async () => {
    let calls = 0;
    server.use(
      http.get(`${DESKTOP_API}/produse`, () => {
        calls += 1;
        return HttpResponse.json({ items: [{ id: calls }], count: 1200 });
      }),
    );
    const list = (await fetchAllPages("/produse")) as { items: unknown[] };
    expect(calls).toBe(4);
    expect(list.items).toHaveLength(4);
  });

  it("stops at a page without items", async () => {
    const offsets = listEndpoint("/furnizori", 600, 5000);
    const list = (await fetchAllPages("/furnizori")) as { items: unknown[] };
    expect(offsets).toEqual([0, 500, 1000]);
    expect(list.items).toHaveLength(600);
  });

  it("answers an answer that is not a list as it is", async () => {
    server.use(http.get(`${DESKTOP_API}/setari`, () => HttpResponse.json({ invoicing: {} })));
    expect(await fetchAllPages("/setari")).toEqual({ invoicing: {} });
  });
});

describe("local backup", () => {
  function manifest(files: Array<{ url: string; name: string }>, endpoints: string[]) {
    server.use(http.get(`${DESKTOP_API}/backup/manifest`, () => HttpResponse.json({ files, data_endpoints: endpoints })));
  }

  it("saves files and lists, reports progress and keeps a summary; offline reads then find the lists", async () => {
    manifest(
      [
        { url: "/uploads/logo.png", name: "logo.png" },
        { url: "/uploads/missing.pdf", name: "missing.pdf" },
        { url: "https://cdn.elsewhere.example/contract.pdf", name: "contract.pdf" },
      ],
      ["/clienti", "/broken"],
    );
    let foreignAuth: string | null = "unset";
    server.use(
      http.get(`${DESKTOP_API}/uploads/logo.png`, () => new HttpResponse("12345")),
      http.get(`${DESKTOP_API}/uploads/missing.pdf`, () => new HttpResponse(null, { status: 404 })),
      http.get("https://cdn.elsewhere.example/contract.pdf", ({ request }) => {
        foreignAuth = request.headers.get("authorization");
        return new HttpResponse("abc");
      }),
      http.get(`${DESKTOP_API}/broken`, () => HttpResponse.json({}, { status: 500 })),
    );
    listEndpoint("/clienti", 2);
    const progress: BackupProgress[] = [];
    const meta = await runLocalBackup((p) => progress.push(p));

    const listText = JSON.stringify({ items: [{ id: 0 }, { id: 1 }], count: 2 });
    expect(meta).toMatchObject({ files: 3, bytes: 5 + 3 + listText.length });
    expect(foreignAuth).toBeNull();
    expect(progress.map((p) => [p.phase, p.done, p.total, p.currentName])).toEqual([
      ["files", 1, 5, "logo.png"],
      ["files", 2, 5, "missing.pdf"],
      ["files", 3, 5, "contract.pdf"],
      ["data", 3, 5, "/clienti (2)"],
      ["data", 4, 5, "/clienti"],
      ["data", 5, 5, "/broken"],
      ["done", 5, 5, ""],
    ]);
    await expect(readBackupMeta()).resolves.toEqual(meta);

    const db = await openOfflineDb();
    expect(await db.get(BACKUP_FILES_STORE, "1::data:/clienti")).toBe(listText);
    expect(await db.get(BACKUP_FILES_STORE, "1::/uploads/missing.pdf")).toBeUndefined();

    setBrowserOnline(false);
    await expect(apiClient.get("/clienti?limit=25&offset=0")).resolves.toEqual({ items: [{ id: 0 }, { id: 1 }], count: 2 });
  });

  it("downloads no files when keeping files is off", async () => {
    useOfflinePrefs.setState({ keepFiles: false });
    manifest([{ url: "/uploads/logo.png", name: "logo.png" }], []);
    const meta = await runLocalBackup();
    expect(meta).toMatchObject({ files: 0, bytes: 0 });
  });

  it("refuses to run without a selected company", async () => {
    useAuthStore.setState({ selectedCompanyId: null });
    await expect(runLocalBackup()).rejects.toThrow("Nicio firmă selectată pentru backup local.");
  });
});

describe("storage figures and clearing", () => {
  async function fill() {
    const db = await openOfflineDb();
    await db.put(QUERY_CACHE_STORE, "x".repeat(10), "lomerp-qc-7-1");
    await writeCachedGet("/clienti", { a: 1 }, { userId: "7", companyId: "1" });
    await db.put(BACKUP_FILES_STORE, "12345", "1::/uploads/a");
    await db.put(BACKUP_FILES_STORE, "123", "1::data:/clienti");
    await db.put(BACKUP_FILES_STORE, { at: 1, files: 1, bytes: 8 }, "1::__meta__");
    await db.put(BACKUP_FILES_STORE, "other company", "2::/uploads/b");
    await enqueueOutbox({ id: "e", tempId: "e", method: "POST", path: "/x", createdAt: 1 });
    await db.add(OUTBOX_FAILED_STORE, {
      id: "f", tempId: "f", method: "POST", path: "/y", createdAt: 1, userId: "7", companyId: "1", failedReason: "422: x", failedAt: 2,
    });
  }

  it("counts the saved pages, this company's files and every pending write", async () => {
    await fill();
    const usage = await readOfflineUsage();
    const copy = JSON.stringify((await (await openOfflineDb()).get("get-cache", "1::/clienti"))!);
    expect(usage).toMatchObject({ cacheBytes: 10 + copy.length, fileBytes: 8, fileCount: 2, pendingCount: 2 });
  });

  it("clears the saved pages of all companies, only this company's backup, or everything", async () => {
    await fill();
    await clearCachedPages();
    expect(await readOfflineUsage()).toMatchObject({ cacheBytes: 0, fileCount: 2 });
    await clearBackupFiles();
    const db = await openOfflineDb();
    expect(await db.getAllKeys(BACKUP_FILES_STORE)).toEqual(["2::/uploads/b"]);
    expect(await countOutbox()).toBe(1);
    await clearOfflineData();
    expect(await readOfflineUsage()).toMatchObject({ cacheBytes: 0, fileBytes: 0, fileCount: 0, pendingCount: 0 });
    expect(await db.getAllKeys(BACKUP_FILES_STORE)).toEqual([]);
  });
});
