import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { isSignatureFileTooBig, SignaturesSettingsPage } from "./SignaturesSettingsPage";

vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());
vi.mock("next/link", () => ({ default: ({ children, href }: { children: React.ReactNode; href: string }) => <a href={href}>{children}</a> }));

const service = startTestService();

function serve({ method = "ades", badge = "green", uploads = [] as unknown[] } = {}) {
  const writes: { patch: unknown[]; posts: number } = { patch: [], posts: 0 };
  let saved = method;
  service.use(
    http.get(`${BROWSER_API}/companies/current`, () => HttpResponse.json({ name: "Demo", default_signing_method: saved })),
    http.patch(`${BROWSER_API}/companies/current`, async ({ request }) => {
      const body = (await request.json()) as { default_signing_method: string };
      writes.patch.push(body);
      saved = body.default_signing_method;
      return HttpResponse.json({ name: "Demo", default_signing_method: saved });
    }),
    http.get(`${BROWSER_API}/semnaturi`, () => HttpResponse.json([])),
    http.post(`${BROWSER_API}/semnaturi`, () => {
      writes.posts += 1;
      return HttpResponse.json({ id: "5" }, { status: 201 });
    }),
    http.get(`${BROWSER_API}/semnaturi/cert-spv/status`, () => HttpResponse.json({ badge_color: badge, message: "Certificat găsit" })),
    http.get(`${BROWSER_API}/uploads`, () => HttpResponse.json(uploads)),
  );
  return writes;
}

beforeEach(async () => {
  await resetWorld();
  signIn();
  Object.values(toasts).forEach((fn) => fn.mockReset());
});

describe("the signature library", () => {
  it("takes a file of exactly 2 MB and refuses one byte more before any request", async () => {
    expect(isSignatureFileTooBig({ size: 2_097_152 })).toBe(false);
    expect(isSignatureFileTooBig({ size: 2_097_153 })).toBe(true);
    const writes = serve();
    renderPage(<SignaturesSettingsPage />);
    await userEvent.click(screen.getByRole("button", { name: "Upload imagine" }));
    const picker = screen.getByLabelText("Fișier imagine");
    await userEvent.upload(picker, new File([new Uint8Array(2_097_153)], "mare.png", { type: "image/png" }));
    expect(toasts.error).toHaveBeenCalledWith("Fișier prea mare. Max 2MB.");
    expect(writes.posts).toBe(0);
    await userEvent.upload(picker, new File([new Uint8Array(2_097_152)], "exact.png", { type: "image/png" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Semnătură salvată."));
    expect(writes.posts).toBe(1);
  });
});

describe("the default signing method", () => {
  it("enables Salvează only for a choice other than the saved one", async () => {
    const writes = serve({ method: "asset" });
    renderPage(<SignaturesSettingsPage />);
    const save = await screen.findByRole("button", { name: "Salvează" });
    await waitFor(() => expect(screen.getByRole("radio", { name: /Semnătură PNG salvată/ })).toBeChecked());
    expect(save).toBeDisabled();
    await userEvent.click(screen.getByRole("radio", { name: /Desenează pe ecran/ }));
    expect(save).toBeEnabled();
    await userEvent.click(screen.getByRole("radio", { name: /Semnătură PNG salvată/ }));
    expect(save).toBeDisabled();
    await userEvent.click(screen.getByRole("radio", { name: /Upload PDF semnat extern/ }));
    await userEvent.click(save);
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Metoda implicită de semnare salvată."));
    expect(writes.patch).toEqual([{ default_signing_method: "upload" }]);
    await waitFor(() => expect(save).toBeDisabled());
  });

  it.each([
    ["green", "bg-emerald-100", false],
    ["amber", "bg-amber-100", false],
    ["purple", "bg-slate-100", true],
  ])("an SPV status %s is shown with %s", async (badge, cls, hint) => {
    serve({ badge });
    renderPage(<SignaturesSettingsPage />);
    const shown = await screen.findByTestId("spv-badge");
    expect(shown).toHaveTextContent("Certificat găsit");
    expect(shown).toHaveClass(cls);
    expect(Boolean(screen.queryByText("Configurează în Setări → e-Factura."))).toBe(hint);
  });
});

describe("the media library", () => {
  it("shows each file's size and the category total", async () => {
    serve({
      uploads: [
        { id: "a", category: "imagine", original_name: "logo.png", mime_type: "image/png", size_bytes: 900, is_image: false, width: 10, height: 20, url: "/uploads/a/file" },
        { id: "b", category: "imagine", original_name: "", mime_type: "application/pdf", size_bytes: 1_572_864, is_image: false, width: null, height: null, url: "" },
      ],
    });
    renderPage(<SignaturesSettingsPage />);
    expect(await screen.findByText("10×20 • 900 B")).toBeInTheDocument();
    expect(screen.getByText("Fără nume")).toBeInTheDocument();
    expect(screen.getByText("0×0 • 1.5 MB")).toBeInTheDocument();
    expect(screen.getByText("2 fișier(e) • 1.5 MB total în această categorie.")).toBeInTheDocument();
  });
});
