import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse, delay } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, toasts } from "@/components/auth/test-support";
import type { Contract } from "@/lib/api/contracts";
import { BROWSER_API, DESKTOP_API, enterDesktop, leaveDesktop, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { followAdesStart, safeSigningRedirect } from "@/lib/contracts/redirect";
import { ContractSigningDialog } from "./ContractSigningDialog";

vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const service = startTestService();

const contract = { id: "101", number: "CTR-2026-0001", name: "Contract consultanță", status: "draft", source_type: "digital" } as Contract;

const signature = (id: string, over: Record<string, unknown> = {}) => ({ id, kind: "signature", scope: "company", label: `S${id}`, is_default: false, ...over });

function serve(api: string, { method, assets = [], companyDelay = 0 }: { method?: string; assets?: unknown[]; companyDelay?: number }) {
  const forms: FormData[] = [];
  service.use(
    http.get(`${api}/companies/current`, async () => {
      if (companyDelay) await delay(companyDelay);
      return HttpResponse.json({ name: "Demo", default_signing_method: method });
    }),
    http.get(`${api}/semnaturi`, () => HttpResponse.json(assets)),
    http.get(`${api}/semnaturi/:id/file`, () => new HttpResponse(new Uint8Array([137, 80, 78, 71]), { headers: { "Content-Type": "image/png" } })),
    http.post(`${api}/contracte/101/sign-with-image`, async ({ request }) => {
      forms.push(await request.formData());
      return HttpResponse.json({ ok: true });
    }),
  );
  return forms;
}

const selectedTab = () => screen.getAllByRole("tab").find((t) => t.getAttribute("aria-selected") === "true")?.textContent;

beforeEach(async () => {
  await resetWorld();
  signIn();
  Object.values(toasts).forEach((fn) => fn.mockReset());
});
afterEach(() => leaveDesktop());

describe("the tab the signing dialog opens on", () => {
  it.each([
    ["ades", "1 click cu cert SPVRecomandat"],
    ["upload", "Adobe + upload (eIDAS qualified)"],
    ["asset", "Pe ecran"],
    ["draw", "Pe ecran"],
  ])("in a browser the company default %s picks %s", async (method, tab) => {
    serve(BROWSER_API, { method, assets: [signature("1")] });
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={vi.fn()} />);
    expect(screen.queryByText("Token USB (cert digital)")).toBeNull();
    await waitFor(() => expect(selectedTab()).toBe(tab));
  });

  it("the company's draw default opens the drawing sub-mode", async () => {
    serve(BROWSER_API, { method: "draw", assets: [signature("1")] });
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={vi.fn()} />);
    expect(await screen.findByRole("button", { name: "Desenează acum", pressed: true })).toBeInTheDocument();
  });

  it("inside the program opens on the token, recommended, whatever the company default", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_discover", []);
    serve(DESKTOP_API, { method: "upload" });
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={vi.fn()} />);
    expect(screen.getAllByRole("tab")[0]).toHaveTextContent("Token USB (cert digital)Recomandat");
    expect(screen.getByRole("tab", { name: "1 click cu cert SPV" })).toBeInTheDocument();
    await screen.findByText(/Niciun token detectat/);
    expect(selectedTab()).toBe("Token USB (cert digital)Recomandat");
  });

  it("a tab clicked before the company arrives stays chosen", async () => {
    serve(BROWSER_API, { method: "upload", companyDelay: 150 });
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={vi.fn()} />);
    await userEvent.click(screen.getByRole("tab", { name: "Pe ecran" }));
    await new Promise((r) => setTimeout(r, 300));
    expect(selectedTab()).toBe("Pe ecran");
  });
});

describe("signing with an image", () => {
  it("preselects the default signature and stamp and posts their ids", async () => {
    const forms = serve(BROWSER_API, {
      method: "asset",
      assets: [signature("1"), signature("2", { is_default: true }), signature("9", { kind: "stamp", is_default: true, label: "Rotundă" })],
    });
    const onSigned = vi.fn();
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={onSigned} />);
    const apply = await screen.findByRole("button", { name: "Aplică semnătura selectată" });
    expect(await screen.findByRole("button", { name: /S2/, pressed: true })).toBeInTheDocument();
    await userEvent.click(apply);
    await waitFor(() => expect(onSigned).toHaveBeenCalled());
    expect(Object.fromEntries(forms[0].entries())).toEqual({ signature_asset_id: "2", stamp_asset_id: "9" });
    expect(toasts.success).toHaveBeenCalledWith("Contract semnat cu semnătura firmei — PDF regenerat.");
  });

  it("offers no apply while the saved signatures are still loading", async () => {
    const forms = serve(BROWSER_API, { method: "asset" });
    let answer: () => void = () => undefined;
    const answered = new Promise<void>((resolve) => (answer = resolve));
    service.use(
      http.get(`${BROWSER_API}/semnaturi`, async () => {
        await answered;
        return HttpResponse.json([signature("1", { is_default: true })]);
      }),
    );
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={vi.fn()} />);
    await screen.findByText("Se încarcă semnăturile salvate...");
    const applies = () => screen.queryAllByRole("button", { name: /^Aplică semnătura/ }).filter((b) => !b.hasAttribute("disabled"));
    expect(applies()).toEqual([]);
    answer();
    await waitFor(() => expect(screen.getByRole("button", { name: "Aplică semnătura selectată" })).toBeEnabled());
    expect(screen.queryByText("Se încarcă semnăturile salvate...")).toBeNull();
    expect(forms).toEqual([]);
  });

  it("a second click on the chosen stamp drops it", async () => {
    const forms = serve(BROWSER_API, { method: "asset", assets: [signature("1"), signature("9", { kind: "stamp", is_default: true, label: "Rotundă" })] });
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={vi.fn()} />);
    await userEvent.click(await screen.findByRole("button", { name: /Rotundă/, pressed: true }));
    await userEvent.click(screen.getByRole("button", { name: "Aplică semnătura selectată" }));
    await waitFor(() => expect(forms).toHaveLength(1));
    expect([...forms[0].keys()]).toEqual(["signature_asset_id"]);
  });

  it("with no saved signature switches to drawing, refuses an empty pad and posts the drawing as signature.png", async () => {
    const forms = serve(BROWSER_API, { method: "asset", assets: [] });
    const pen = new Proxy({}, { get: () => () => undefined, set: () => true });
    vi.spyOn(HTMLCanvasElement.prototype, "getContext").mockReturnValue(pen as CanvasRenderingContext2D);
    vi.spyOn(HTMLCanvasElement.prototype, "toBlob").mockImplementation(function (callback) {
      callback(new Blob([new Uint8Array([137, 80, 78, 71])], { type: "image/png" }));
    });
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={vi.fn()} />);
    expect(await screen.findByRole("button", { name: "Desenează acum", pressed: true })).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Folosește o semnătură salvată" })).toBeDisabled();
    await userEvent.click(screen.getByRole("button", { name: "Aplică semnătura desenată" }));
    expect(toasts.error).toHaveBeenCalledWith("Desenează semnătura înainte să aplici.");
    const canvas = screen.getByLabelText("Semnătură desenată");
    canvas.dispatchEvent(new MouseEvent("pointerdown", { bubbles: true, clientX: 5, clientY: 5 }));
    canvas.dispatchEvent(new MouseEvent("pointermove", { bubbles: true, clientX: 40, clientY: 30 }));
    canvas.dispatchEvent(new MouseEvent("pointerup", { bubbles: true }));
    await userEvent.click(screen.getByRole("button", { name: "Aplică semnătura desenată" }));
    await waitFor(() => expect(forms).toHaveLength(1));
    // A file part (jsdom's files reach the handler without their names).
    expect(typeof forms[0].get("signature_file")).toBe("object");
    expect([...forms[0].keys()]).toEqual(["signature_file"]);
  });
});

describe("remote certificate signing", () => {
  it.each([
    ["https://sign.example.ro/start?x=1", "https://sign.example.ro/start?x=1"],
    ["http://127.0.0.1:8000/api/contracte-ades/t/company", "http://127.0.0.1:8000/api/contracte-ades/t/company"],
    ["javascript:alert(1)", null],
    ["/relativ", null],
    ["data:text/html,x", null],
    [42, null],
  ])("the redirect %s is followed as %s", async (value, expected) => {
    expect(safeSigningRedirect(value)).toBe(expected);
    const go = vi.fn();
    const run = followAdesStart(async () => ({ redirect_url: value }), go);
    if (expected) {
      await run;
      expect(go).toHaveBeenCalledWith(expected);
    } else {
      await expect(run).rejects.toThrow("Pornire AdES eșuată.");
      expect(go).not.toHaveBeenCalled();
    }
  });

  it("never sends the window to a javascript: answer", async () => {
    serve(BROWSER_API, { method: "ades" });
    service.use(http.post(`${BROWSER_API}/contracte/101/ades/start`, () => HttpResponse.json({ redirect_url: "javascript:window.hacked=1" })));
    const before = window.location.href;
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={vi.fn()} />);
    await userEvent.click(screen.getByRole("button", { name: "Semnează cu certificatul meu SPV" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Pornire AdES eșuată."));
    expect(window.location.href).toBe(before);
  });

  it("shows the service's refusal", async () => {
    serve(BROWSER_API, { method: "ades" });
    service.use(http.post(`${BROWSER_API}/contracte/101/ades/start`, () => HttpResponse.json({ detail: "Certificat SPV lipsă." }, { status: 400 })));
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={vi.fn()} />);
    await userEvent.click(screen.getByRole("button", { name: "Semnează cu certificatul meu SPV" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Certificat SPV lipsă."));
  });
});

describe("uploading a signed PDF", () => {
  it("asks for a file, then posts it as pkcs7_pades", async () => {
    serve(BROWSER_API, { method: "upload" });
    let form: FormData | null = null;
    service.use(
      http.post(`${BROWSER_API}/contracte/101/upload-signed-pdf`, async ({ request }) => {
        form = await request.formData();
        return HttpResponse.json({ ok: true });
      }),
    );
    const onSigned = vi.fn();
    renderPage(<ContractSigningDialog contract={contract} onClose={vi.fn()} onSigned={onSigned} />);
    const upload = await screen.findByRole("button", { name: "Încarcă semnat" });
    await userEvent.click(upload);
    expect(toasts.error).toHaveBeenCalledWith("Selectează fișierul PDF semnat.");
    await userEvent.upload(screen.getByLabelText("Încarcă PDF semnat"), new File(["%PDF-1.4"], "semnat.pdf", { type: "application/pdf" }));
    await userEvent.click(upload);
    await waitFor(() => expect(onSigned).toHaveBeenCalled());
    expect(typeof form!.get("file")).toBe("object");
    expect(form!.get("signature_format")).toBe("pkcs7_pades");
  });
});
