import { http, HttpResponse } from "msw";
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { resetPageMocks, toasts } from "@/components/auth/test-support";
import { invoiceSonnerMock } from "./test-support";
import type { Invoice } from "@/lib/api/invoices";
import { BROWSER_API, enterDesktop, resetWorld, setBrowserOnline, setOfflineMode, signIn, startTestService } from "@/lib/api/testing";
import { countOutbox } from "@/lib/offline/outbox";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { runInvoiceAction, type InvoiceActionContext } from "./run-invoice-action";

vi.mock("sonner", async () => (await import("./test-support")).invoiceSonnerMock());
const downloads = vi.hoisted(() => ({ calls: [] as unknown[][] }));
vi.mock("@/lib/api/downloads", async (importOriginal) => ({
  ...(await importOriginal<typeof import("@/lib/api/downloads")>()),
  downloadAuthenticatedFile: async (...args: unknown[]) => {
    downloads.calls.push(args);
  },
}));

const service = startTestService();

const invoice = (over: Partial<Invoice> = {}) => ({ id: 41, document_number: "FV-0042", efactura_status: "not_sent", ...over }) as Invoice;

function context(over: Partial<InvoiceActionContext> = {}): InvoiceActionContext {
  return {
    afterWrite: vi.fn(),
    sendChannel: undefined,
    navigate: vi.fn(),
    openPreview: vi.fn(),
    openCollection: vi.fn(),
    openEfactura: vi.fn(),
    openHistory: vi.fn(),
    onDeleted: vi.fn(),
    ...over,
  };
}

type Seen = { method: string; path: string; body: unknown }[];

function serveAll(): Seen {
  const seen: Seen = [];
  const record = async (request: Request) => {
    const text = request.method === "GET" || request.method === "DELETE" ? "" : await request.text();
    seen.push({ method: request.method, path: new URL(request.url).pathname.replace("/api", ""), body: text ? JSON.parse(text) : undefined });
  };
  service.use(
    http.post(`${BROWSER_API}/facturi/:id/storno`, async ({ request }) => {
      await record(request);
      return HttpResponse.json({ id: 50, document_number: "FV-0050" });
    }),
    http.delete(`${BROWSER_API}/facturi/:id/permanent`, async ({ request }) => {
      await record(request);
      return new HttpResponse(null, { status: 204 });
    }),
    http.delete(`${BROWSER_API}/facturi/:id`, async ({ request }) => {
      await record(request);
      return new HttpResponse(null, { status: 204 });
    }),
    http.post(`${BROWSER_API}/facturi/:id/send-email`, async ({ request }) => {
      await record(request);
      return HttpResponse.json({ message: "Factura a fost trimisă la client@firma.ro." });
    }),
    http.post(`${BROWSER_API}/notificari/document-sms`, async ({ request }) => {
      await record(request);
      return HttpResponse.json({ to: "+40722000111" });
    }),
    http.post(`${BROWSER_API}/facturi/:id/duplicate`, async ({ request }) => {
      await record(request);
      return HttpResponse.json({ id: 60, document_number: "FV-0060" });
    }),
    http.get(`${BROWSER_API}/facturi/:id/receipts`, async ({ request }) => {
      await record(request);
      return HttpResponse.json({ receipts: [], count: 0 });
    }),
  );
  return seen;
}

/** Answers the dialog at the head of the queue once it shows. */
async function answer(value: boolean | string | undefined): Promise<string> {
  await vi.waitFor(() => expect(useDialogQueue.getState().queue.length).toBeGreaterThan(0));
  const head = useDialogQueue.getState().queue[0];
  act(() => useDialogQueue.getState().answer(head.id, value));
  return head.message;
}

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
  downloads.calls = [];
  useDialogQueue.setState({ queue: [] });
});

describe("invoice actions", () => {
  it("storno asks for a reason in three lines; cancelling the prompt issues nothing, a reason is sent trimmed", async () => {
    const seen = serveAll();
    const ctx = context();
    const first = runInvoiceAction("storno", invoice(), ctx);
    expect(await answer(undefined)).toBe("Stornezi factura FV-0042?\nSe va emite o factură de stornare cu valori negative.\nMotiv (opțional):");
    await first;
    expect(seen).toEqual([]);

    const second = runInvoiceAction("storno", invoice(), ctx);
    await answer("  retur marfă  ");
    await second;
    expect(seen).toEqual([{ method: "POST", path: "/facturi/41/storno", body: { reason: "retur marfă" } }]);
    expect(toasts.success).toHaveBeenCalledWith("Stornare emisă: FV-0050.");
    expect(ctx.afterWrite).toHaveBeenCalledOnce();
  });

  it("a permanent delete of an invoice reported to e-Factura is refused before any call", async () => {
    const seen = serveAll();
    await runInvoiceAction("sterge_permanent", invoice({ efactura_status: "validated" }), context());
    expect(toasts.error).toHaveBeenCalledWith("Factura a fost trimisă la e-Factura — nu poate fi ștearsă. Folosește stornarea.");
    expect(useDialogQueue.getState().queue).toHaveLength(0);
    expect(seen).toEqual([]);
  });

  it("a confirmed permanent delete removes the invoice and closes its form", async () => {
    const seen = serveAll();
    const ctx = context();
    const run = runInvoiceAction("sterge_permanent", invoice(), ctx);
    expect(await answer(true)).toBe("Ștergi DEFINITIV factura FV-0042? Acțiune ireversibilă (creează gol în serie).");
    await run;
    expect(seen.map((s) => `${s.method} ${s.path}`)).toEqual(["DELETE /facturi/41/permanent"]);
    expect(toasts.success).toHaveBeenCalledWith("Factură ștearsă definitiv.");
    expect(ctx.onDeleted).toHaveBeenCalledOnce();
  });

  it("Şterge (anulează) cancels like Anulează, keeping the number", async () => {
    const seen = serveAll();
    const run = runInvoiceAction("sterge", invoice(), context());
    expect(await answer(true)).toBe("Anulezi factura FV-0042? Numărul rămâne în evidență (anulat).");
    await run;
    expect(seen.map((s) => `${s.method} ${s.path}`)).toEqual(["DELETE /facturi/41"]);
    expect(toasts.success).toHaveBeenCalledWith("Factură anulată.");
  });

  it.each([
    [undefined, "pe email (cu PDF)", ["POST /facturi/41/send-email"]],
    ["sms", "prin SMS", ["POST /notificari/document-sms"]],
    ["both", "pe email (cu PDF) și SMS", ["POST /facturi/41/send-email", "POST /notificari/document-sms"]],
  ] as const)("sending by the company's preference %s asks once and sends %s", async (channel, how, calls) => {
    const seen = serveAll();
    const confirmSpy = vi.spyOn(window, "confirm");
    const run = runInvoiceAction("send", invoice(), context({ sendChannel: channel }));
    expect(await answer(true)).toBe(`Trimiți factura FV-0042 către client ${how}?`);
    await run;
    expect(seen.map((s) => `${s.method} ${s.path}`)).toEqual(calls);
    expect(confirmSpy).not.toHaveBeenCalled();
    if (channel) expect(seen.at(-1)!.body).toEqual({ doc_type: "invoice", doc_id: "41" });
  });

  it("copies the public link, or says there is none", async () => {
    const writeText = vi.fn(async () => {});
    Object.defineProperty(navigator, "clipboard", { value: { writeText }, configurable: true });
    await runInvoiceAction("copy_public_link", invoice(), context());
    expect(toasts.error).toHaveBeenCalledWith("Link public indisponibil pentru această factură.");
    await runInvoiceAction("copy_public_link", invoice({ public_token: "abc" }), context());
    expect(writeText).toHaveBeenCalledWith(`${window.location.origin}/factura/abc`);
    expect(toasts.success).toHaveBeenCalledWith("Link public copiat în clipboard.");
    writeText.mockRejectedValueOnce(new Error("denied"));
    await runInvoiceAction("copy_public_link", invoice({ public_token: "abc" }), context());
    expect(toasts.error).toHaveBeenCalledWith(`Copiere eșuată — copiază manual: ${window.location.origin}/factura/abc`);
  });

  it("download with receipts falls back to the plain PDF when none were issued", async () => {
    serveAll();
    await runInvoiceAction("download_with_receipts", invoice({ has_receipts: true }), context());
    expect(toasts.info).toHaveBeenCalledWith("Nu există chitanțe emise — se descarcă doar factura.");
    expect(downloads.calls).toEqual([["/facturi/41/pdf", { download: true, filename: "Factura_FV-0042.pdf" }]]);
  });

  it("copy makes a draft and names it; e-Transport goes to its page", async () => {
    serveAll();
    const ctx = context();
    await runInvoiceAction("copiaza", invoice(), ctx);
    expect(toasts.success).toHaveBeenCalledWith("Copiată ca FV-0060 (draft).");
    await runInvoiceAction("etransport", invoice(), ctx);
    expect(ctx.navigate).toHaveBeenCalledWith("/etransport?from_invoice=41");
  });

  describe("offline, the write waits in the outbox and the toast says so", () => {
    beforeEach(() => {
      enterDesktop();
      signIn();
      setOfflineMode(true);
      setBrowserOnline(false);
      vi.spyOn(window, "confirm").mockReturnValue(true);
    });

    it.each([
      ["anuleaza", true, "Fără conexiune: anularea facturii FV-0042 se trimite când revine rețeaua."],
      ["storno", "retur", "Fără conexiune: stornarea facturii FV-0042 se trimite când revine rețeaua."],
      ["copiaza", undefined, "Fără conexiune: copierea facturii FV-0042 se trimite când revine rețeaua."],
      ["sms", undefined, "Fără conexiune: SMS-ul se trimite când revine rețeaua."],
    ] as const)("%s", async (key, reply, text) => {
      const ctx = context();
      const run = runInvoiceAction(key, invoice(), ctx);
      if (reply !== undefined) await answer(reply);
      await run;
      expect(toasts.info.mock.calls.map((call) => call[0])).toEqual([text]);
      expect(toasts.success).not.toHaveBeenCalled();
      expect(await countOutbox()).toBe(1);
      const shown = Object.values(toasts).flatMap((fn) => fn.mock.calls.flat());
      expect(shown.join(" ")).not.toMatch(/undefined/);
    });
  });
});
