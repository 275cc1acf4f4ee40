import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { resetPageMocks, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { sendDocumentSms } from "./send-document-sms";
import { invoiceSonnerMock, loadingToast } from "./test-support";

vi.mock("sonner", async () => (await import("./test-support")).invoiceSonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
});

describe("texting a document to the customer", () => {
  it("asks first, sends the id as text and names the number it went to", async () => {
    const bodies: unknown[] = [];
    service.use(
      http.post(`${BROWSER_API}/notificari/document-sms`, async ({ request }) => {
        bodies.push(await request.json());
        return HttpResponse.json({ to: "+40722000111" });
      }),
    );
    const ask = vi.spyOn(window, "confirm").mockReturnValueOnce(false).mockReturnValueOnce(true);
    expect(await sendDocumentSms("proforma", 12)).toBe(false);
    expect(bodies).toEqual([]);
    expect(await sendDocumentSms("proforma", 12)).toBe(true);
    expect(ask).toHaveBeenCalledWith("Trimiți un SMS clientului cu detaliile acestui document?");
    expect(bodies).toEqual([{ doc_type: "proforma", doc_id: "12" }]);
    expect(loadingToast).toHaveBeenCalledWith("Se trimite SMS-ul…");
    expect(toasts.success).toHaveBeenCalledWith("SMS trimis către +40722000111.", { id: "progress-toast" });
  });

  it("a document without an id is refused before anything is sent, and a failure shows the service's reason", async () => {
    expect(await sendDocumentSms("offer", null)).toBe(false);
    expect(toasts.error).toHaveBeenCalledWith("Document fără identificator — reîncarcă pagina.");
    service.use(http.post(`${BROWSER_API}/notificari/document-sms`, () => HttpResponse.json({ detail: "Clientul nu are telefon" }, { status: 400 })));
    expect(await sendDocumentSms("invoice", 5, { confirm: false })).toBe(false);
    expect(toasts.error).toHaveBeenLastCalledWith("Clientul nu are telefon", { id: "progress-toast" });
  });
});
