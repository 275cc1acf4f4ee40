import { act, renderHook } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { sonnerMock, toasts } from "@/components/auth/test-support";
import { apiClient } from "@/lib/api/client";
import { DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { countOutbox } from "@/lib/offline/outbox";
import { type SaveWrite, useSaveAction, writeAfterConfirm } from "./use-save-action";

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
