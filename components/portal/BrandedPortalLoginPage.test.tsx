import { screen } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { BrandedPortalLoginPage } from "./BrandedPortalLoginPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

function serve(slug: string, branding: object | null) {
  const asked: string[] = [];
  service.use(
    http.get(`${BROWSER_API}/portal-public/branding/:slug`, ({ params }) => {
      asked.push(String(params.slug));
      return branding && params.slug === slug ? HttpResponse.json(branding) : HttpResponse.json({ detail: "nu" }, { status: 404 });
    }),
  );
  return asked;
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
});

describe("the branded portal sign-in", () => {
  it("shows the initial of the default name in the default colour when there is no logo", async () => {
    window.history.pushState({}, "", "/p/firma");
    serve("firma", { enabled: true, has_logo: false });
    renderPage(<BrandedPortalLoginPage />);
    expect(await screen.findByRole("heading", { name: "Portal clienți" })).toHaveStyle({ color: "#4f46e5" });
    expect(screen.getByText("P")).toBeInTheDocument();
    expect(screen.getByText("Acces clienți la facturi, contracte și documente")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Autentificare" })).toHaveStyle({ backgroundColor: "#4f46e5" });
  });

  it("offers no sign-in while the portal is switched off", async () => {
    window.history.pushState({}, "", "/p/firma");
    serve("firma", { enabled: false, display_name: "Firma", has_logo: false });
    renderPage(<BrandedPortalLoginPage />);
    expect(await screen.findByText("Portalul clienți este momentan indisponibil. Vă rugăm contactați furnizorul.")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Autentificare" })).toBeNull();
  });

  it("sends the slug as one encoded segment and tells an unknown portal apart", async () => {
    window.history.pushState({}, "", `/p/${encodeURIComponent("a/../b")}`);
    const asked = serve("firma", null);
    renderPage(<BrandedPortalLoginPage />);
    expect(await screen.findByRole("heading", { name: "Portal inexistent" })).toBeInTheDocument();
    expect(asked).toEqual(["a/../b"]);
  });
});
