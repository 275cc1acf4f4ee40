import { act, fireEvent, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { navigationMock, renderPage, resetPageMocks, router, sonnerMock, toasts } from "@/components/auth/test-support";
import { LandingPage } from "./LandingPage";
import { VignetteMenu } from "./VignetteMenu";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const user = { id: 2, email: "mihai@firma.ro", full_name: "Ionescu Mihai" };
const session = { access_token: "acc-2", user, companies: [{ id: 1, name: "Firma A" }], selected_company_id: 1 };

function serve() {
  const seen = { login: 0, verify: [] as Record<string, unknown>[] };
  service.use(
    http.get(`${BROWSER_API}/auth/recaptcha-config`, () => HttpResponse.json({ enabled: false, site_key: "" })),
    http.post(`${BROWSER_API}/auth/login`, () => {
      seen.login++;
      return HttpResponse.json({ requires_2fa: true, challenge_token: "ch-1" });
    }),
    http.post(`${BROWSER_API}/auth/2fa/verify`, async ({ request }) => {
      seen.verify.push((await request.json()) as Record<string, unknown>);
      return HttpResponse.json(session);
    }),
  );
  return seen;
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
});
afterEach(() => vi.useRealTimers());

describe("LandingPage", () => {
  it("shows nothing in the header's session corner until the session is restored", () => {
    useAuthStore.setState({ isHydrated: false });
    renderPage(<LandingPage buildYear={2026} />);
    expect(screen.getByTestId("landing-header-session")).toBeEmptyDOMElement();
    expect(screen.getByText(/© 2026/)).toBeInTheDocument();
  });

  it("shows the initials and the dashboard links when signed in", () => {
    useAuthStore.setState({ isHydrated: true, accessToken: "t", user: { id: 1, email: "a@b.ro", full_name: "Ana" } });
    renderPage(<LandingPage buildYear={2026} />);
    expect(screen.getByLabelText("Contul tău")).toHaveTextContent("AN");
    expect(screen.getByRole("link", { name: "Mergi la Dashboard" })).toHaveAttribute("href", "/dashboard");
    expect(screen.queryByRole("button", { name: "Autentificare" })).toBeNull();
  });

  it("signs in through the dialog with the two-factor step, checking the fields first, and stays on the page", async () => {
    useAuthStore.setState({ isHydrated: true });
    const seen = serve();
    renderPage(<LandingPage buildYear={2026} />);
    const u = userEvent.setup();
    await u.click(screen.getAllByRole("button", { name: "Autentificare" })[0]);
    expect(await screen.findByText("Bine ai revenit")).toBeInTheDocument();
    await u.type(screen.getByLabelText("Email sau telefon"), "ab");
    await u.type(screen.getByLabelText("Parolă"), "x");
    await u.click(screen.getAllByRole("button", { name: "Autentificare" }).at(-1)!);
    expect(await screen.findByText("Introdu emailul sau numărul de telefon")).toBeInTheDocument();
    expect(seen.login).toBe(0);

    await u.type(screen.getByLabelText("Email sau telefon"), "c@firma.ro");
    await u.click(screen.getAllByRole("button", { name: "Autentificare" }).at(-1)!);
    expect(await screen.findByText("Verificare în doi pași")).toBeInTheDocument();
    expect(toasts.info).toHaveBeenCalledWith("Introdu codul din aplicația de autentificare.");
    expect(screen.getByLabelText("Cod")).toHaveAttribute("placeholder", "000000");
    await u.type(screen.getByLabelText("Cod"), "12345");
    await u.click(screen.getByRole("button", { name: "Confirmă" }));
    expect(await screen.findByText("Cod de 6 cifre")).toBeInTheDocument();
    expect(seen.verify).toHaveLength(0);

    await u.type(screen.getByLabelText("Cod"), "6");
    await u.click(screen.getByRole("button", { name: "Confirmă" }));
    await waitFor(() => expect(screen.queryByText("Verificare în doi pași")).toBeNull());
    expect(seen.verify).toEqual([{ challenge_token: "ch-1", code: "123456" }]);
    expect(toasts.success).toHaveBeenCalledWith("Bun venit, Ionescu Mihai!");
    expect(router.replace).not.toHaveBeenCalled();
    expect(router.push).not.toHaveBeenCalled();
    expect(screen.getByLabelText("Contul tău")).toHaveTextContent("IM");
  });
});

describe("VignetteMenu", () => {
  it("links the Romanian shop, then the Bulgarian one, and closes 180 ms after the pointer leaves unless it comes back", () => {
    vi.useFakeTimers();
    renderPage(<VignetteMenu />);
    const button = screen.getByRole("button", { name: /Vignette/ });
    const root = button.parentElement!;
    fireEvent.mouseEnter(root);
    const items = screen.getAllByRole("menuitem");
    expect(items.map((a) => a.textContent?.trim())).toEqual(["România", "Bulgaria"]);
    expect(items[0].getAttribute("href")).toMatch(/\/romania$/);
    fireEvent.mouseLeave(root);
    act(() => vi.advanceTimersByTime(100));
    fireEvent.mouseEnter(root);
    act(() => vi.advanceTimersByTime(500));
    expect(screen.getByRole("menu")).toBeInTheDocument();
    fireEvent.mouseLeave(root);
    act(() => vi.advanceTimersByTime(180));
    expect(screen.queryByRole("menu")).toBeNull();
  });

  it("toggles on click and closes on a press outside", () => {
    renderPage(<VignetteMenu />);
    fireEvent.click(screen.getByRole("button", { name: /Vignette/ }));
    expect(screen.getByRole("menu")).toBeInTheDocument();
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole("menu")).toBeNull();
  });
});
