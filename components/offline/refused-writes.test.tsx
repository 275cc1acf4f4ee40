import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { PosPage } from "@/components/operations/PosPage";
import { saveAndTell } from "@/components/ui/use-save-action";
import { apiClient } from "@/lib/api/client";
import { posApi } from "@/lib/api/pos";
import { DESKTOP_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { OUTBOX_FAILED_STORE, openOfflineDb } from "@/lib/offline/db";
import { enqueueOutbox, listOutboxFor } from "@/lib/offline/outbox";
import { queuedText, refusedText } from "@/lib/offline/queued-write";
import { replayOutbox } from "@/lib/offline/replay";
import { RefusedWritesToast } from "./RefusedWritesToast";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();
const key = { userId: "7", companyId: "1" };

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  enterDesktop();
  signIn();
  setOfflineMode(true);
  window.history.replaceState({}, "", "/pos");
});

async function failedEntries() {
  const db = await openOfflineDb();
  return db.getAll(OUTBOX_FAILED_STORE);
}

describe("a queued write the service refuses at replay", () => {
  // How the write was made offline, what the service answers at replay, what the user is told.
  const cases: Array<[how: string, write: () => Promise<unknown>, answer: { status: number; detail: string }, told: string]> = [
    [
      "a receipt saved from the register",
      () => saveAndTell(async (done) => {
        await posApi.createSale(3, [{ name: "Cafea", quantity: 1, unit_price: 9, vat_rate: 19 }]);
        done("Bon #1 — 9 RON");
      }, "Eroare.", "bonul"),
      { status: 409, detail: "Sesiunea este închisă." },
      "Serviciul a refuzat bonul (/pos): Sesiunea este închisă.",
    ],
    [
      "a save whose screen names nothing more precise",
      () => saveAndTell(async (done) => {
        await posApi.createSale(3, []);
        done("Bon #1 — 0 RON");
      }, "Eroare."),
      { status: 422, detail: "Bonul nu are linii." },
      "Serviciul a refuzat modificarea (/pos): Bonul nu are linii.",
    ],
    [
      "a write made with no screen telling it",
      () => apiClient.post("/pos/bonuri", { session_id: 3 }, { queueOffline: true }),
      { status: 404, detail: "Not Found" },
      "Serviciul a refuzat modificarea (/pos): Not Found",
    ],
  ];

  it.each(cases)("%s is told, naming it, and stays among the failed writes", async (_how, write, answer, told) => {
    render(<RefusedWritesToast />);
    setBrowserOnline(false);
    await write();
    await apiClient.post("/pos/case", { name: "Casa 2" }, { queueOffline: true });
    const sent: string[] = [];
    service.use(
      http.post(`${DESKTOP_API}/pos/bonuri`, () => HttpResponse.json({ detail: answer.detail }, { status: answer.status })),
      http.post(`${DESKTOP_API}/pos/case`, () => {
        sent.push("/pos/case");
        return HttpResponse.json({ id: 2, name: "Casa 2" });
      }),
    );
    setBrowserOnline(true);
    await act(async () => {
      expect(await replayOutbox()).toEqual({ synced: 1, failed: 1 });
    });
    expect(toasts.error).toHaveBeenCalledTimes(1);
    expect(toasts.error).toHaveBeenCalledWith(told, { duration: Infinity });
    // The next write still left; the refused one is kept aside with its reason.
    expect(sent).toEqual(["/pos/case"]);
    expect(await listOutboxFor(key)).toEqual([]);
    const [failed] = await failedEntries();
    expect(failed).toMatchObject({ path: "/pos/bonuri", failedReason: `${answer.status}: ${answer.detail}`, page: "/pos" });
  });

  it.each([
    [{ what: "bonul", page: "/pos" }, "Sesiunea este închisă.", "Serviciul a refuzat bonul (/pos): Sesiunea este închisă."],
    [{ what: "bonul", page: "/pos/" }, "Sesiunea este închisă.", "Serviciul a refuzat bonul (/pos): Sesiunea este închisă."],
    [{ page: "/" }, "Conflict", "Serviciul a refuzat modificarea (/): Conflict"],
    [{ what: "închiderea zilei" }, "Deja închisă.", "Serviciul a refuzat închiderea zilei: Deja închisă."],
    [{ page: "/contracte/101" }, "Conflict", "Serviciul a refuzat modificarea (/contracte/101): Conflict"],
    [{ what: "", page: "" }, "Conflict", "Serviciul a refuzat modificarea: Conflict"],
  ])("%j refused with %j reads %j", (entry, detail, text) => {
    expect(refusedText(entry, detail)).toBe(text);
  });
});

describe("the register while the day's closing waits offline", () => {
  beforeEach(() => {
    service.use(
      http.get(`${DESKTOP_API}/pos/modul`, () => HttpResponse.json({ enabled: true })),
      http.get(`${DESKTOP_API}/pos/case`, () => HttpResponse.json([{ id: 1, name: "Casa 1" }])),
      http.get(`${DESKTOP_API}/pos/sesiuni`, () => HttpResponse.json([{ id: 3, status: "open", register_id: 1 }])),
      // The service is down for writes: the closing and the receipts wait in the outbox.
      http.post(`${DESKTOP_API}/pos/*`, () => HttpResponse.error()),
    );
  });

  async function addLine(): Promise<void> {
    await userEvent.type(await screen.findByRole("textbox", { name: "Denumire" }), "Cafea");
    await userEvent.type(screen.getByRole("spinbutton", { name: "Preț" }), "9");
    await userEvent.click(screen.getByRole("button", { name: /Adaugă pe bon/ }));
  }

  it("offers no sale once the closing is queued, and says the closing waits", async () => {
    renderPage(<PosPage />);
    await addLine();
    await userEvent.click(screen.getByRole("button", { name: "Numerar" }));
    await waitFor(() => expect(toasts.info).toHaveBeenCalledWith(queuedText("bonul")));
    const closeDay = screen.getByRole("button", { name: "Închide ziua (Raport Z)" });
    await waitFor(() => expect(closeDay).toBeEnabled());
    await userEvent.click(closeDay);
    expect(await screen.findByText(queuedText("închiderea zilei"))).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Numerar" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Card" })).toBeNull();
    expect(screen.queryByRole("textbox", { name: "Denumire" })).toBeNull();
    // The receipt made before the closing goes first; nothing is sold after it.
    expect((await listOutboxFor(key)).map((entry) => entry.path)).toEqual(["/pos/bonuri", "/pos/sesiuni/3/inchide"]);
  });

  it("still sells into a day whose closing waits for another session", async () => {
    await enqueueOutbox({ id: "z", tempId: "z", method: "POST", path: "/pos/sesiuni/2/inchide", createdAt: 1 });
    renderPage(<PosPage />);
    await addLine();
    await userEvent.click(screen.getByRole("button", { name: "Card" }));
    await waitFor(() => expect(toasts.info).toHaveBeenCalledWith(queuedText("bonul")));
    await waitFor(() => expect(screen.getByRole("button", { name: "Închide ziua (Raport Z)" })).toBeEnabled());
    expect(screen.queryByText(queuedText("închiderea zilei"))).toBeNull();
  });

  it("offers the sale again once the closing left the outbox without being delivered", async () => {
    await enqueueOutbox({ id: "z", tempId: "z", method: "POST", path: "/pos/sesiuni/3/inchide", createdAt: 1 });
    renderPage(<PosPage />);
    expect(await screen.findByText(queuedText("închiderea zilei"))).toBeInTheDocument();
    // Refused at replay, the session stays open on the service: the register takes sales again.
    service.use(http.post(`${DESKTOP_API}/pos/sesiuni/3/inchide`, () => HttpResponse.json({ detail: "Sesiunea are bonuri deschise." }, { status: 409 })));
    await act(async () => {
      await replayOutbox();
    });
    expect(await screen.findByRole("button", { name: "Numerar" })).toBeInTheDocument();
  });
});
