import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useAuthStore } from "@/lib/auth/store";
import type { FakeShell } from "@/lib/desktop/fake-bridge";
import { listenSaveFailures, SAVE_FAILED_EVENT, SAVE_OUTCOME_EVENT } from "@/lib/desktop/services";
import { SaveFailedError } from "./api-error";
import { configureApiAuth } from "./auth-hooks";
import { ApiError, downloadAuthenticatedFile, fetchAuthenticatedText, getBlob } from "./client";
import { saveBlob, saveFile } from "./downloads";
import { errorText } from "./error-text";
import { BROWSER_API, DESKTOP_API, enterDesktop, leaveDesktop, resetWorld, signIn, startTestService } from "./testing";

const server = startTestService();
let shell: FakeShell | null = null;

/** The window's word that it kept the file saved or opened from `address` (its name after "#" left out). */
function windowKept(address: string): void {
  shell?.emit(SAVE_OUTCOME_EVENT, { source: address.split("#")[0], saved: true });
}

beforeEach(async () => {
  await resetWorld();
  shell = enterDesktop();
  signIn();
});
afterEach(() => {
  vi.useRealTimers();
});

describe("authenticated files and texts", () => {
  it("sends only the bearer token and cookies, no JSON headers", async () => {
    const fetchSpy = vi.spyOn(globalThis, "fetch");
    let headers: Headers | null = null;
    server.use(
      http.get(`${DESKTOP_API}/facturi/5/pdf`, ({ request }) => {
        headers = request.headers;
        return new HttpResponse("PDF", { headers: { "Content-Type": "application/pdf" } });
      }),
    );
    const blob = await getBlob("/facturi/5/pdf");
    expect(blob.size).toBe(3);
    expect(headers!.get("authorization")).toBe("Bearer tok-1");
    expect(headers!.get("accept")).toBeNull();
    expect(headers!.get("x-client-type")).toBeNull();
    expect(fetchSpy.mock.calls[0][1]?.credentials).toBe("include");
  });

  it("uses an absolute URL of the API's origin as it stands, with the token", async () => {
    let auth: string | null = null;
    server.use(
      http.get("https://erp.test/media/logo.png", ({ request }) => {
        auth = request.headers.get("authorization");
        return new HttpResponse("img");
      }),
    );
    await getBlob("https://erp.test/media/logo.png");
    expect(auth).toBe("Bearer tok-1");
  });

  it("never sends the token or cookies to another host", async () => {
    const fetchSpy = vi.spyOn(globalThis, "fetch");
    let auth: string | null = "unset";
    let refreshes = 0;
    server.use(
      http.get("https://files.elsewhere.example/backup/a.pdf", ({ request }) => {
        auth = request.headers.get("authorization");
        return new HttpResponse("no", { status: 401 });
      }),
      http.post(`${DESKTOP_API}/auth/refresh`, () => {
        refreshes += 1;
        return HttpResponse.json({ access_token: "x" });
      }),
    );
    await expect(getBlob("https://files.elsewhere.example/backup/a.pdf")).rejects.toMatchObject({ status: 401 });
    expect(auth).toBeNull();
    expect(fetchSpy.mock.calls[0][1]?.credentials).toBe("omit");
    expect(refreshes).toBe(0);
  });

  it("renews once on 401 and repeats the download", async () => {
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.json({ access_token: "new" })),
      http.get(`${DESKTOP_API}/preview`, ({ request }) =>
        request.headers.get("authorization") === "Bearer new"
          ? HttpResponse.text("<h1>ok</h1>")
          : new HttpResponse(null, { status: 401 }),
      ),
    );
    await expect(fetchAuthenticatedText("/preview")).resolves.toBe("<h1>ok</h1>");
  });

  it("without a token tries the waiting session's restoration, and repeats the download once it renewed", async () => {
    signIn(undefined, undefined, null);
    const resumeSession = vi.fn(async () => {
      useAuthStore.getState().setAccessToken("back");
      return { ok: true } as const;
    });
    configureApiAuth({ getAccessToken: () => useAuthStore.getState().accessToken, resumeSession });
    server.use(
      http.get(`${DESKTOP_API}/preview`, ({ request }) =>
        request.headers.get("authorization") === "Bearer back" ? HttpResponse.text("<h1>ok</h1>") : new HttpResponse(null, { status: 401 }),
      ),
    );
    await expect(fetchAuthenticatedText("/preview")).resolves.toBe("<h1>ok</h1>");
    expect(resumeSession).toHaveBeenCalledTimes(1);
  });

  it("does not sign out when the renewal of a download fails", async () => {
    server.use(
      http.post(`${DESKTOP_API}/auth/refresh`, () => HttpResponse.json({}, { status: 401 })),
      http.get(`${DESKTOP_API}/f`, () => new HttpResponse(null, { status: 401 })),
    );
    await expect(downloadAuthenticatedFile("/f")).rejects.toMatchObject({
      status: 401,
      detail: "Sesiune expirată. Re-autentifică-te.",
    });
    expect(useAuthStore.getState().user).not.toBeNull();
  });

  it.each([
    ["getBlob", () => getBlob("/x"), "HTTP 404"],
    ["fetchAuthenticatedText", () => fetchAuthenticatedText("/x"), "Nu există"],
    ["downloadAuthenticatedFile", () => downloadAuthenticatedFile("/x"), "Nu există"],
  ])("reports errors of %s", async (_label, call, detail) => {
    server.use(http.get(`${DESKTOP_API}/x`, () => HttpResponse.json({ detail: "Nu există" }, { status: 404 })));
    const error = await call().catch((e: unknown) => e);
    expect(error).toBeInstanceOf(ApiError);
    expect(error).toMatchObject({ status: 404, detail });
  });

  it("falls back to HTTP + status for a text download without a JSON detail", async () => {
    server.use(http.get(`${DESKTOP_API}/x`, () => new HttpResponse("boom", { status: 500 })));
    await expect(fetchAuthenticatedText("/x")).rejects.toMatchObject({ status: 500, detail: "HTTP 500" });
  });

  it("saves a file under its name, sending the method and JSON body, and frees it a minute later", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout"] });
    const createUrl = vi.fn(() => "blob:file-1");
    const revokeUrl = vi.fn();
    Object.assign(URL, { createObjectURL: createUrl, revokeObjectURL: revokeUrl });
    const clicks: HTMLAnchorElement[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push(this);
      windowKept(this.href);
    });
    let seen: { method: string; type: string | null; body: unknown } | null = null;
    server.use(
      http.post(`${DESKTOP_API}/rapoarte/export`, async ({ request }) => {
        seen = { method: request.method, type: request.headers.get("content-type"), body: await request.json() };
        return new HttpResponse("csv");
      }),
    );
    await downloadAuthenticatedFile("/rapoarte/export", {
      method: "POST",
      body: { an: 2026 },
      download: true,
      filename: "raport.csv",
    });
    expect(seen).toEqual({ method: "POST", type: "application/json", body: { an: 2026 } });
    expect(clicks).toHaveLength(1);
    expect(clicks[0].download).toBe("raport.csv");
    expect(clicks[0].href).toBe("blob:file-1");
    vi.advanceTimersByTime(59_999);
    expect(revokeUrl).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(revokeUrl).toHaveBeenCalledWith("blob:file-1");
  });

  describe.each([
    ["in a browser", false],
    ["in the desktop program", true],
  ])("opening a document %s", (_where, desktop) => {
    const api = () => (desktop ? DESKTOP_API : BROWSER_API);

    async function openAnswered(type: string | null, kind?: string) {
      if (desktop) shell = enterDesktop();
      else leaveDesktop();
      signIn();
      const made: Blob[] = [];
      Object.assign(URL, {
        createObjectURL: (blob: Blob) => {
          made.push(blob);
          return "blob:http://localhost:1430/u-1";
        },
        revokeObjectURL: () => undefined,
      });
      const open = vi.spyOn(window, "open").mockImplementation((address) => {
        windowKept(String(address));
        return null;
      });
      const saved: HTMLAnchorElement[] = [];
      vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
        saved.push(this);
        windowKept(this.href);
      });
      const readFirst: string[] = [];
      const passOn = globalThis.fetch;
      vi.spyOn(globalThis, "fetch").mockImplementation((input, init) => {
        const url = typeof input === "string" ? input : input instanceof URL ? input.href : input.url;
        if (!url.startsWith("blob:")) return passOn(input, init);
        readFirst.push(url);
        return Promise.resolve(new Response("pdf"));
      });
      server.use(
        http.get(`${api()}/contracte/3/pdf`, () => {
          const headers: Record<string, string> = {};
          if (type !== null) headers["Content-Type"] = type;
          return new HttpResponse("<script>parent.stolen = 1</script>", { headers });
        }),
      );
      const outcome = await downloadAuthenticatedFile("/contracte/3/pdf", { filename: "Contract-3.pdf", ...(kind ? { kind } : {}) });
      return { outcome, made, open, saved, readFirst };
    }

    it.each([
      ["a PDF", "application/pdf", undefined, "application/pdf"],
      ["an image asked as one", "image/png", "png", "image/png"],
    ])("opens %s as its own kind", async (_label, type, kind, shownAs) => {
      const { outcome, made, open, saved, readFirst } = await openAnswered(type, kind);
      expect(outcome).toBe("opened");
      expect(made.at(-1)?.type).toBe(shownAs);
      const name = kind ? "Contract-3.pdf.png" : "Contract-3.pdf";
      const target = desktop ? `blob:http://localhost:1430/u-1#${encodeURIComponent(name)}` : "blob:http://localhost:1430/u-1";
      expect(open).toHaveBeenCalledWith(target, "_blank", "noopener,noreferrer");
      expect(saved).toHaveLength(0);
      // The window saves from the object URL in another process, which must know it first.
      expect(readFirst).toEqual(desktop ? ["blob:http://localhost:1430/u-1"] : []);
    });

    it.each([
      ["HTML", "text/html; charset=utf-8"],
      ["SVG", "image/svg+xml"],
      ["an answer without a type", null],
    ])("saves %s where a PDF was expected and never opens it", async (_label, type) => {
      const { outcome, open, saved } = await openAnswered(type);
      expect(outcome).toBe("saved");
      expect(open).not.toHaveBeenCalled();
      expect(saved).toHaveLength(1);
      expect(saved[0].download).toBe("Contract-3.pdf");
    });
  });

  describe("names a file only with a name fit to save under", () => {
    function capture() {
      Object.assign(URL, { createObjectURL: () => "blob:http://localhost:1430/u-2", revokeObjectURL: () => undefined });
      const open = vi.spyOn(window, "open").mockImplementation((address) => {
        windowKept(String(address));
        return null;
      });
      const saved: HTMLAnchorElement[] = [];
      vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
        saved.push(this);
        windowKept(this.href);
      });
      const passOn = globalThis.fetch;
      vi.spyOn(globalThis, "fetch").mockImplementation((input, init) =>
        String(input instanceof Request ? input.url : input).startsWith("blob:") ? Promise.resolve(new Response("")) : passOn(input, init),
      );
      return { open, saved };
    }

    it.each([
      ["a record's name, saved", { download: true, filename: "bon\n.html" }, "text/html", "bon_.html"],
      ["the answer's name, saved", { download: true, filename: "x.pdf", filenameFrom: () => "../Contract\r\n.html" }, "text/html", "Contract__.html"],
      ["the answer's name of a document not opened", {}, "text/html", "Contract_.html"],
    ])("%s", async (_label, options, type, name) => {
      const { open, saved } = capture();
      server.use(
        http.get(`${DESKTOP_API}/d`, () =>
          new HttpResponse("<script>parent.stolen = 1</script>", {
            headers: { "Content-Type": type, "Content-Disposition": "attachment; filename*=UTF-8''Contract%0A.html" },
          }),
        ),
      );
      await expect(downloadAuthenticatedFile("/d", options)).resolves.toBe("saved");
      expect(open).not.toHaveBeenCalled();
      expect(saved.map((link) => link.download)).toEqual([name]);
    });

    it("hands the window a clean name with a document it opens", async () => {
      const { open } = capture();
      server.use(
        http.get(`${DESKTOP_API}/d`, () =>
          new HttpResponse("%PDF", { headers: { "Content-Type": "application/pdf", "Content-Disposition": "inline; filename*=UTF-8''Contract%0A.html" } }),
        ),
      );
      await expect(downloadAuthenticatedFile("/d")).resolves.toBe("opened");
      expect(open).toHaveBeenCalledWith(`blob:http://localhost:1430/u-2#${encodeURIComponent("Contract_.html.pdf")}`, "_blank", "noopener,noreferrer");
    });
  });
});

describe("a save's outcome in the desktop program", () => {
  const failed = "Fișierul „Factura_FCT-0043.pdf” nu a putut fi salvat.";

  /** Saves through the link of the page; the window answers each save with `answer` (none: it has not ended yet). */
  function windowAnswers(answer: { saved: boolean; message?: string } | null) {
    Object.assign(URL, { createObjectURL: () => "blob:http://localhost:1430/u-9", revokeObjectURL: () => undefined });
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
      if (!answer) return;
      if (!answer.saved) shell?.emit(SAVE_FAILED_EVENT, { source: this.href, message: answer.message });
      shell?.emit(SAVE_OUTCOME_EVENT, { source: this.href, ...answer });
    });
    server.use(http.get(`${DESKTOP_API}/facturi/43/pdf`, () => new HttpResponse("%PDF", { headers: { "Content-Type": "application/pdf" } })));
    return saved;
  }
  const download = () => downloadAuthenticatedFile("/facturi/43/pdf", { download: true, filename: "Factura_FCT-0043.pdf" });

  it("answers once the window kept the file", async () => {
    const saved = windowAnswers({ saved: true });
    await expect(download()).resolves.toBe("saved");
    expect(saved).toEqual(["Factura_FCT-0043.pdf"]);
  });

  it("fails with the window's text when it did not, which the screen shows in place of its success", async () => {
    const shown: string[] = [];
    const stop = listenSaveFailures((message) => shown.push(message));
    await vi.waitFor(() => expect(shell!.listenerCount(SAVE_FAILED_EVENT)).toBe(1));
    windowAnswers({ saved: false, message: failed });
    const error = await download().catch((e: unknown) => e);
    expect(error).toBeInstanceOf(SaveFailedError);
    expect(errorText(error, "Descărcare eșuată.")).toBe(failed);
    // The shared toast leaves it to the screen that waits: the user reads it once.
    expect(shown).toEqual([]);
    stop();
  });

  it("waits while the window has not said", async () => {
    windowAnswers(null);
    const settled = vi.fn();
    void download().then(settled, settled);
    await vi.waitFor(() => expect(shell!.listenerCount(SAVE_OUTCOME_EVENT)).toBe(1));
    expect(settled).not.toHaveBeenCalled();
    // Another save's outcome is not this one's.
    shell!.emit(SAVE_OUTCOME_EVENT, { source: "blob:http://localhost:1430/other", saved: true });
    await Promise.resolve();
    expect(settled).not.toHaveBeenCalled();
    shell!.emit(SAVE_OUTCOME_EVENT, { source: "blob:http://localhost:1430/u-9", saved: true });
    await vi.waitFor(() => expect(settled).toHaveBeenCalledWith("saved"));
    expect(shell!.listenerCount(SAVE_OUTCOME_EVENT)).toBe(0);
  });

  it("leaves the failure of a save no screen waits for to the shared toast", async () => {
    const shown: string[] = [];
    const stop = listenSaveFailures((message) => shown.push(message));
    await vi.waitFor(() => expect(shell!.listenerCount(SAVE_FAILED_EVENT)).toBe(1));
    windowAnswers({ saved: false, message: "Fișierul „QR-LOT.png” nu a putut fi salvat." });
    saveBlob(new Blob(["png"]), "QR-LOT.png");
    expect(shown).toEqual(["Fișierul „QR-LOT.png” nu a putut fi salvat."]);
    stop();
  });

  it("names, on the next page, the saves a page replaced meanwhile asked for and never got", async () => {
    let made = 0;
    Object.assign(URL, { createObjectURL: () => `blob:http://localhost:1430/n-${++made}`, revokeObjectURL: () => undefined });
    const click = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => undefined);
    saveBlob(new Blob(["png"]), "QR-LOT.png");
    void saveFile(new Blob(["%PDF"]), "Factura FCT-0043.pdf");
    saveBlob(new Blob(["csv"]), "export.csv");
    await vi.waitFor(() => expect(click).toHaveBeenCalledTimes(3));
    // The page is gone; the next one hears of the addresses of the saves it never got.
    const shown: string[] = [];
    const stop = listenSaveFailures((message) => shown.push(message));
    await vi.waitFor(() => expect(shell!.listenerCount(SAVE_FAILED_EVENT)).toBe(1));
    const lost = ["blob:http://localhost:1430/n-2", "blob:http://localhost:1430/n-1"];
    shell!.emit(SAVE_FAILED_EVENT, { message: "Fișierul nu a putut fi salvat.", source: lost[0], lost });
    expect(shown).toEqual(["2 fișiere nu au putut fi salvate: „Factura FCT-0043.pdf”, „QR-LOT.png”."]);
    stop();
  });

  it("fails for a document the window would not open", async () => {
    Object.assign(URL, { createObjectURL: () => "blob:http://localhost:1430/u-10", revokeObjectURL: () => undefined });
    const passOn = globalThis.fetch;
    vi.spyOn(globalThis, "fetch").mockImplementation((input, init) =>
      String(input instanceof Request ? input.url : input).startsWith("blob:") ? Promise.resolve(new Response("")) : passOn(input, init),
    );
    const tooMany = "Prea multe documente deschise într-un timp scurt. Încearcă din nou peste un minut.";
    vi.spyOn(window, "open").mockImplementation(() => {
      shell?.emit(SAVE_OUTCOME_EVENT, { source: "blob:http://localhost:1430/u-10", saved: false, message: tooMany });
      return null;
    });
    server.use(http.get(`${DESKTOP_API}/contracte/3/pdf`, () => new HttpResponse("%PDF", { headers: { "Content-Type": "application/pdf" } })));
    await expect(downloadAuthenticatedFile("/contracte/3/pdf")).rejects.toThrow(tooMany);
  });

  it("answers at once in a browser, which says nothing of a save", async () => {
    leaveDesktop();
    shell = null;
    signIn();
    Object.assign(URL, { createObjectURL: () => "blob:http://localhost:1430/u-11", revokeObjectURL: () => undefined });
    const saved: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (this: HTMLAnchorElement) {
      saved.push(this.download);
    });
    server.use(http.get(`${BROWSER_API}/facturi/43/pdf`, () => new HttpResponse("%PDF", { headers: { "Content-Type": "application/pdf" } })));
    await expect(download()).resolves.toBe("saved");
    expect(saved).toEqual(["Factura_FCT-0043.pdf"]);
  });
});
