import { act, renderHook } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { sonnerMock, toasts } from "@/components/auth/test-support";
import { apiClient } from "@/lib/api/client";
import { DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { countOutbox } from "@/lib/offline/outbox";
import { type SaveWrite, startSave, useSaveAction, writeAfterConfirm } from "./use-save-action";

vi.mock("sonner", () => sonnerMock());
vi.mock("@/lib/ui/dialog-queue", () => ({ confirmDialog: () => Promise.resolve(true) }));

const server = startTestService();

beforeEach(async () => {
  await resetWorld();
  for (const fn of Object.values(toasts)) fn.mockReset();
  enterDesktop();
  signIn();
  setOfflineMode(true);
  server.use(
    http.post(`${DESKTOP_API}/transport/transportatori`, () => HttpResponse.json({ id: 5, name: "Rapid" })),
    http.delete(`${DESKTOP_API}/agricultura/parcele/3`, () => new HttpResponse(null, { status: 204 })),
    http.post(`${DESKTOP_API}/refuzat`, () => HttpResponse.json({ detail: "CUI invalid." }, { status: 422 })),
  );
});

type Network = "up" | "browser offline" | "service down";

function setNetwork(network: Network): void {
  if (network === "browser offline") setBrowserOnline(false);
  if (network === "service down") {
    server.use(
      http.post(`${DESKTOP_API}/transport/transportatori`, () => HttpResponse.error()),
      http.delete(`${DESKTOP_API}/agricultura/parcele/3`, () => HttpResponse.error()),
    );
  }
}

async function save(write: SaveWrite, subject?: string): Promise<void> {
  const { result } = renderHook(() => useSaveAction());
  await act(() => result.current.runSave(write, "Eroare.", subject));
}

const saveCarrier = (subject?: string) =>
  save(async (done) => {
    await apiClient.post("/transport/transportatori", { name: "Rapid" });
    done("Transportator adăugat.");
  }, subject);

describe("what a save says", () => {
  it.each<[Network, string | undefined, "success" | "info", string]>([
    ["up", "transportatorul", "success", "Transportator adăugat."],
    ["browser offline", "transportatorul", "info", "Fără conexiune: transportatorul se trimite când revine rețeaua."],
    ["service down", "transportatorul", "info", "Fără conexiune: transportatorul se trimite când revine rețeaua."],
    ["service down", undefined, "info", "Fără conexiune: modificarea se trimite când revine rețeaua."],
  ])("network %s, subject %s: a %s toast", async (network, subject, kind, text) => {
    setNetwork(network);
    await saveCarrier(subject);
    expect(toasts[kind]).toHaveBeenCalledTimes(1);
    expect(toasts[kind]).toHaveBeenCalledWith(text);
    expect(toasts[kind === "success" ? "info" : "success"]).not.toHaveBeenCalled();
    expect(await countOutbox()).toBe(kind === "info" ? 1 : 0);
  });

  it("says once that a save of several queued writes waits, and never that it was done", async () => {
    setNetwork("browser offline");
    await save(async (done) => {
      await apiClient.post("/transport/transportatori", { name: "Rapid" });
      done("Transportator adăugat.");
      await apiClient.post("/transport/transportatori", { name: "Lent" });
      done("Tarif adăugat.");
    }, "transportatorul");
    expect(toasts.info).toHaveBeenCalledTimes(1);
    expect(toasts.success).not.toHaveBeenCalled();
  });

  it("says a queued write waits even when the screen names no success text", async () => {
    setNetwork("browser offline");
    await save(() => apiClient.post("/transport/transportatori", {}), "transportatorul");
    expect(toasts.info).toHaveBeenCalledWith("Fără conexiune: transportatorul se trimite când revine rețeaua.");
  });

  it("tells a refused write with the service's message and nothing else", async () => {
    await save(async (done) => {
      await apiClient.post("/refuzat", {});
      done("Salvat.");
    });
    expect(toasts.error).toHaveBeenCalledWith("CUI invalid.");
    expect(toasts.success).not.toHaveBeenCalled();
    expect(toasts.info).not.toHaveBeenCalled();
  });
});

describe("a write the device may not keep, with the service down", () => {
  it.each<[string, string | undefined, string]>([
    ["/hr/reges/config", undefined, "Modificarea nu se poate trimite fără conexiune; încearcă din nou când revine rețeaua."],
    ["/hr/reges/config", "configurarea", "Configurarea nu se poate trimite fără conexiune; încearcă din nou când revine rețeaua."],
  ])("%s (subject %s) says it could not leave, keeps nothing and tells no success", async (path, subject, text) => {
    server.use(http.post(`${DESKTOP_API}${path}`, () => HttpResponse.error()));
    await save(async (done) => {
      await apiClient.post(path, { username: "api", password: "parola-secreta" });
      done("Config REGES salvat.");
    }, subject);
    expect(toasts.error).toHaveBeenCalledTimes(1);
    expect(toasts.error).toHaveBeenCalledWith(text);
    expect(toasts.success).not.toHaveBeenCalled();
    expect(toasts.info).not.toHaveBeenCalled();
    expect(await countOutbox()).toBe(0);
  });

  it("keeps the plain failure without device storage, where no write waits at all", async () => {
    setOfflineMode(false);
    server.use(http.post(`${DESKTOP_API}/hr/reges/config`, () => HttpResponse.error()));
    await save(() => apiClient.post("/hr/reges/config", { password: "parola-secreta" }));
    expect(toasts.error).toHaveBeenCalledWith("Eroare.");
  });
});

describe("what a screen's own try/catch says through the save report", () => {
  it.each<[Network, string | null]>([
    ["up", null],
    ["service down", "Fără conexiune: modificarea se trimite când revine rețeaua."],
  ])("network %s: a write with no text of its own says only that it waits", async (network, text) => {
    setNetwork(network);
    const outcome = startSave();
    await apiClient.post("/transport/transportatori", { name: "Rapid" });
    outcome.settle();
    outcome.settle();
    if (text) expect(toasts.info).toHaveBeenCalledExactlyOnceWith(text);
    else expect(toasts.info).not.toHaveBeenCalled();
    expect(toasts.success).not.toHaveBeenCalled();
  });
});

describe("what a confirmed write says", () => {
  const remove = (refresh = vi.fn(() => Promise.resolve())) =>
    writeAfterConfirm("Ștergi parcela?", {
      danger: true,
      write: () => apiClient.delete("/agricultura/parcele/3"),
      done: "Parcelă ștearsă.",
      queued: "ștergerea",
      failure: "Ștergere eșuată.",
      refresh,
    });

  it.each<[Network, "success" | "info", string]>([
    ["up", "success", "Parcelă ștearsă."],
    ["browser offline", "info", "Fără conexiune: ștergerea se trimite când revine rețeaua."],
    ["service down", "info", "Fără conexiune: ștergerea se trimite când revine rețeaua."],
  ])("network %s: a %s toast", async (network, kind, text) => {
    setNetwork(network);
    await remove();
    expect(toasts[kind]).toHaveBeenCalledWith(text);
    expect(toasts[kind === "success" ? "info" : "success"]).not.toHaveBeenCalled();
  });
});

describe("the busy flag the save path owns", () => {
  type Ending = "saved" | "failed" | "queued" | "thrown";
  const writes: Record<Ending, SaveWrite> = {
    saved: async (done) => {
      await apiClient.post("/transport/transportatori", { name: "Rapid" });
      done("Transportator adăugat.");
    },
    failed: () => apiClient.post("/refuzat", {}),
    queued: async (done) => {
      await apiClient.post("/transport/transportatori", { name: "Rapid" });
      done("Transportator adăugat.");
    },
    // The screen's own code breaks after the write: no ApiError at all.
    thrown: async () => {
      await apiClient.post("/transport/transportatori", { name: "Rapid" });
      throw new TypeError("rows is undefined");
    },
  };

  it.each<[Ending, boolean]>([
    ["saved", true],
    ["failed", false],
    ["queued", true],
    ["thrown", false],
  ])("a save that ended %s leaves the button free for the next press", async (ending, answer) => {
    if (ending === "queued") setNetwork("service down");
    const { result } = renderHook(() => useSaveAction<number>());
    let release!: () => void;
    const gate = new Promise<void>((ok) => (release = ok));
    let first!: Promise<boolean>;
    act(() => {
      first = result.current.runSave(async (done) => {
        await gate;
        await writes[ending](done);
      }, "Eroare.", undefined, 7);
    });
    expect(result.current.saving).toBe(true);
    expect(result.current.isSaving(7)).toBe(true);
    expect(result.current.isSaving(8)).toBe(false);
    release();
    await act(async () => {
      expect(await first).toBe(answer);
    });
    expect(result.current.saving).toBe(false);
    expect(result.current.isSaving(7)).toBe(false);

    // The second press runs as the first did.
    const second = vi.fn(() => Promise.resolve());
    await act(async () => {
      expect(await result.current.runSave(second, "Eroare.", undefined, 7)).toBe(true);
    });
    expect(second).toHaveBeenCalledTimes(1);
    expect(result.current.saving).toBe(false);
  });

  it("starts nothing for a second press of the same action while the first runs, but runs another row's", async () => {
    const { result } = renderHook(() => useSaveAction<number>());
    let release!: () => void;
    const gate = new Promise<void>((ok) => (release = ok));
    const first = vi.fn(() => gate);
    const again = vi.fn(() => Promise.resolve());
    const other = vi.fn(() => Promise.resolve());
    let running!: Promise<boolean>;
    await act(async () => {
      running = result.current.runSave(first, "Eroare.", undefined, 1);
      expect(await result.current.runSave(again, "Eroare.", undefined, 1)).toBe(false);
      expect(await result.current.runSave(other, "Eroare.", undefined, 2)).toBe(true);
    });
    expect(again).not.toHaveBeenCalled();
    expect(other).toHaveBeenCalledTimes(1);
    expect(result.current.isSaving(1)).toBe(true);
    release();
    await act(() => running);
    expect(result.current.saving).toBe(false);
  });

  it("clears the flag of work that tells its own outcome, also when it throws", async () => {
    const { result } = renderHook(() => useSaveAction());
    await act(async () => {
      await expect(result.current.runBusy(() => Promise.reject(new Error("disk full")))).rejects.toThrow("disk full");
    });
    expect(result.current.saving).toBe(false);
    await act(async () => {
      expect(await result.current.runBusy(() => Promise.resolve(3))).toBe(3);
    });
    expect(result.current.saving).toBe(false);
  });
});
