import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { InvoiceBrandingDialog } from "./InvoiceBrandingDialog";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

function serve() {
  const seen = { uploads: 0, patches: [] as unknown[] };
  service.use(
    http.get(`${BROWSER_API}/companies/current/settings`, () =>
      HttpResponse.json({ invoicing: {}, branding: { logo_path: "logos/old.png", brand_color: "#112233", show_logo_on_invoice: true, invoice_template: "coral_pro" }, portal: {}, notifications: {} }),
    ),
    http.get(`${BROWSER_API}/facturi/templates/list`, () => HttpResponse.json([{ id: "coral_pro", name: "Coral Pro" }, { id: "clasic", name: "Clasic" }])),
    http.get(`${BROWSER_API}/facturi/templates/demo`, () => new HttpResponse("<p>demo</p>", { headers: { "Content-Type": "text/html" } })),
    http.post(`${BROWSER_API}/companies/current/logo`, () => {
      seen.uploads++;
      return HttpResponse.json({ logo_path: "logos/new.png" });
    }),
    http.patch(`${BROWSER_API}/companies/current/settings`, async ({ request }) => {
      seen.patches.push(await request.json());
      return HttpResponse.json({});
    }),
  );
  return seen;
}

const logoOf = (bytes: number) => new File([new Uint8Array(bytes)], "logo.png", { type: "image/png" });

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
  URL.createObjectURL = vi.fn(() => "blob:logo");
  URL.revokeObjectURL = vi.fn();
});

describe("the invoice look", () => {
  it("refuses a logo one byte over 2 MB before any request, uploads one of exactly 2 MB, then saves the branding", async () => {
    const seen = serve();
    const onClose = vi.fn();
    const u = userEvent.setup({ applyAccept: false });
    renderPage(<InvoiceBrandingDialog open onClose={onClose} />);
    await screen.findByText("Există deja un logo încărcat.");
    const chooser = screen.getByLabelText("Alege fișier");

    await u.upload(chooser, logoOf(2_097_153));
    expect(toasts.error).toHaveBeenCalledWith("Logo prea mare (max 2MB).");
    expect(screen.queryByAltText("Logo ales")).not.toBeInTheDocument();

    await u.upload(chooser, logoOf(2_097_152));
    expect(screen.getByAltText("Logo ales")).toBeInTheDocument();
    await u.click(await screen.findByRole("radio", { name: "Clasic" }));
    await u.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(seen.patches).toHaveLength(1));
    expect(seen.uploads).toBe(1);
    expect(seen.patches[0]).toEqual({
      branding: { logo_path: "logos/new.png", brand_color: "#112233", show_logo_on_invoice: true, invoice_template: "clasic" },
    });
    expect(toasts.success).toHaveBeenCalledWith("Personalizarea facturii a fost salvată.");
    expect(onClose).toHaveBeenCalled();
  });

  it("a failed upload writes no settings and keeps the dialog open", async () => {
    const seen = serve();
    service.use(http.post(`${BROWSER_API}/companies/current/logo`, () => HttpResponse.json({ detail: "Format de logo neacceptat." }, { status: 400 })));
    const onClose = vi.fn();
    const u = userEvent.setup({ applyAccept: false });
    renderPage(<InvoiceBrandingDialog open onClose={onClose} />);
    await screen.findByText("Există deja un logo încărcat.");
    await u.upload(screen.getByLabelText("Alege fișier"), logoOf(10));
    await u.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Format de logo neacceptat."));
    expect(seen.patches).toHaveLength(0);
    expect(onClose).not.toHaveBeenCalled();
  });

  it("says a template's demo could not be read and holds the save until the retry shows it", async () => {
    const seen = serve();
    let broken = true;
    service.use(
      http.get(`${BROWSER_API}/facturi/templates/demo`, ({ request }) =>
        broken && new URL(request.url).searchParams.get("template") === "clasic"
          ? HttpResponse.json({}, { status: 500 })
          : new HttpResponse("<p>demo</p>", { headers: { "Content-Type": "text/html" } }),
      ),
    );
    const u = userEvent.setup();
    renderPage(<InvoiceBrandingDialog open onClose={() => {}} />);
    const dialog = await screen.findByRole("dialog", { name: "Personalizare factură" });
    expect(await within(dialog).findByRole("alert")).toBeInTheDocument();
    expect(within(dialog).getByRole("button", { name: "Salvează" })).toBeDisabled();
    broken = false;
    await u.click(within(dialog).getByRole("button", { name: "Încearcă din nou" }));
    await waitFor(() => expect(within(dialog).getByRole("button", { name: "Salvează" })).toBeEnabled());
    expect(within(dialog).getByTitle("Model Clasic")).toBeInTheDocument();
    expect(within(dialog).queryByRole("alert")).toBeNull();
    expect(seen.patches).toEqual([]);
  });

  it("holds the save while a template's demo is still on its way", async () => {
    serve();
    let release = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    service.use(
      http.get(`${BROWSER_API}/facturi/templates/demo`, async ({ request }) => {
        if (new URL(request.url).searchParams.get("template") === "clasic") await held;
        return new HttpResponse("<p>demo</p>", { headers: { "Content-Type": "text/html" } });
      }),
    );
    renderPage(<InvoiceBrandingDialog open onClose={() => {}} />);
    const dialog = await screen.findByRole("dialog", { name: "Personalizare factură" });
    await within(dialog).findByTitle("Model Coral Pro");
    expect(within(dialog).getByRole("button", { name: "Salvează" })).toBeDisabled();
    release();
    await within(dialog).findByTitle("Model Clasic");
    await waitFor(() => expect(within(dialog).getByRole("button", { name: "Salvează" })).toBeEnabled());
    expect(within(dialog).queryByRole("alert")).toBeNull();
  });
});
