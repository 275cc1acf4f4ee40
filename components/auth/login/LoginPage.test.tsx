import { fireEvent, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, DESKTOP_API, enterDesktop, resetWorld, startTestService } from "@/lib/api/testing";
import { useAuthStore } from "@/lib/auth/store";
import { location, navigationMock, renderPage, resetPageMocks, router, sonnerMock, toasts } from "../test-support";
import { LoginPage } from "./LoginPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const user = { id: 1, email: "ana@firma.ro", full_name: "Popescu Ana", phone: null, address: null };
const full = { access_token: "acc-1", user, companies: [{ id: 1, name: "Firma A", cui: "RO1", permissions: [] }], selected_company_id: 1 };

type Seen = { login: Record<string, unknown>[]; verify: Record<string, unknown>[]; headers: Headers[]; challenges: number };

function serve(base: string, { captcha = false, loginAnswers = [] as unknown[], codeOk = "123456" } = {}): Seen {
  const seen: Seen = { login: [], verify: [], headers: [], challenges: 0 };
  service.use(
    http.get(`${base}/auth/recaptcha-config`, () => HttpResponse.json({ enabled: captcha, site_key: captcha ? "site-key" : "", enterprise: false })),
    http.post(`${base}/auth/login`, async ({ request }) => {
      seen.login.push((await request.json()) as Record<string, unknown>);
      seen.headers.push(request.headers);
      const next = loginAnswers.shift() ?? full;
      return next instanceof Response ? next : HttpResponse.json(next);
    }),
    http.post(`${base}/auth/2fa/verify`, async ({ request }) => {
      const body = (await request.json()) as Record<string, unknown>;
      seen.verify.push(body);
      if (body.code !== codeOk) return HttpResponse.json({ detail: "Cod greșit.", code: "invalid_code" }, { status: 400 });
      return HttpResponse.json({ ...full, refresh_token: "ref-2" });
    }),
    http.post(`${base}/auth/challenge/verify`, () => HttpResponse.json({ challenge_pass: `pass-${seen.challenges}` })),
    http.post(`${base}/auth/challenge/new`, () => {
      seen.challenges++;
      return HttpResponse.json({ challenge_id: "c1", width: 300, height: 160, background: "data:image/gif;base64,R0lGODlhAQABAAAAACw=", piece: "data:image/gif;base64,R0lGODlhAQABAAAAACw=", piece_size: 48, piece_y: 20 });
    }),
  );
  return seen;
}

async function fillAndSubmit(email = "ana@firma.ro", password = "parola-mea") {
  const u = userEvent.setup();
  await u.type(screen.getByLabelText("Email sau telefon"), email);
  await u.type(screen.getByLabelText("Parolă"), password);
  await u.click(screen.getByRole("button", { name: "Autentificare" }));
  return u;
}

beforeEach(async () => {
  await resetWorld();
  useAuthStore.setState({ isHydrated: true });
  resetPageMocks();
});

afterEach(() => resetPageMocks());

describe("sign-in page", () => {
  it("welcomes the user by name and goes to the page asked for in next", async () => {
    location.search = "?next=%2Ffacturi%3Fstatus%3Dpaid";
    const seen = serve(BROWSER_API);
    renderPage(<LoginPage />);
    await fillAndSubmit();
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Bun venit, Popescu Ana!"));
    expect(router.replace).toHaveBeenCalledWith("/facturi?status=paid");
    expect(useAuthStore.getState()).toMatchObject({ accessToken: "acc-1", selectedCompanyId: 1 });
    expect(seen.login[0]).toEqual({ email: "ana@firma.ro", password: "parola-mea", remember_me: false });
  });

  it("falls back to the e-mail when the user has no name", async () => {
    serve(BROWSER_API, { loginAnswers: [{ ...full, user: { ...user, full_name: "" } }] });
    renderPage(<LoginPage />);
    await fillAndSubmit();
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Bun venit, ana@firma.ro!"));
  });

  it("sends a user who is already signed in straight to the target, and another site's address to the dashboard", async () => {
    location.search = "?next=https%3A%2F%2Fevil.example%2F";
    useAuthStore.setState({ user, accessToken: "acc-0", isHydrated: true });
    serve(BROWSER_API);
    renderPage(<LoginPage />);
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith("/dashboard"));
  });

  it("sends a next that normalises to another site to the dashboard", async () => {
    location.search = "?next=" + encodeURIComponent("/..//localhost:3000/evil");
    useAuthStore.setState({ user, accessToken: "acc-0", isHydrated: true });
    serve(BROWSER_API);
    renderPage(<LoginPage />);
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith("/dashboard"));
  });

  it("asks for the six-digit code, keeps the form after a wrong code with an empty field, then signs in", async () => {
    const seen = serve(BROWSER_API, { loginAnswers: [{ requires_2fa: true, challenge_token: "ch-1" }] });
    renderPage(<LoginPage />);
    const u = await fillAndSubmit();
    expect(await screen.findByText("Verificare în doi pași")).toBeInTheDocument();
    expect(screen.getByText("Introdu codul de 6 cifre din aplicația de autentificare.")).toBeInTheDocument();
    expect(toasts.info).toHaveBeenCalledWith("Introdu codul din aplicația de autentificare.");
    const code = screen.getByRole("textbox");
    expect(code).toHaveAttribute("autocomplete", "one-time-code");
    expect(code).toHaveAttribute("maxlength", "6");

    await u.type(code, "12");
    await u.click(screen.getByRole("button", { name: "Confirmă" }));
    expect(await screen.findByText("Cod de 6 cifre")).toBeInTheDocument();

    await u.clear(code);
    await u.type(code, "999999");
    await u.click(screen.getByRole("button", { name: "Confirmă" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Cod greșit."));
    expect(screen.getByText("Verificare în doi pași")).toBeInTheDocument();
    expect(screen.getByRole("textbox")).toHaveValue("");

    await u.type(screen.getByRole("textbox"), "123456");
    await u.click(screen.getByRole("button", { name: "Confirmă" }));
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith("/dashboard"));
    expect(seen.verify.at(-1)).toEqual({ challenge_token: "ch-1", code: "123456" });
    expect(toasts.success).toHaveBeenCalledWith("Bun venit, Popescu Ana!");
  });

  it("goes back from the code step to the password form with its values kept", async () => {
    serve(BROWSER_API, { loginAnswers: [{ requires_2fa: true, challenge_token: "ch-1" }] });
    renderPage(<LoginPage />);
    const u = await fillAndSubmit("ana@firma.ro", "parola-mea");
    await u.click(await screen.findByRole("button", { name: "Înapoi la autentificare" }));
    expect(screen.getByLabelText("Email sau telefon")).toHaveValue("ana@firma.ro");
    expect(screen.getByLabelText("Parolă")).toHaveValue("parola-mea");
  });

  it("names the missing fields", async () => {
    serve(BROWSER_API);
    renderPage(<LoginPage />);
    await userEvent.setup().click(screen.getByRole("button", { name: "Autentificare" }));
    expect(await screen.findByText("Introdu emailul sau numărul de telefon")).toBeInTheDocument();
    expect(screen.getByText("Parolă obligatorie")).toBeInTheDocument();
  });

  it("shows the service's message, or the fixed one, when sign-in fails", async () => {
    serve(BROWSER_API, {
      loginAnswers: [
        HttpResponse.json({ detail: "Email sau parolă incorectă.", code: "invalid_credentials" }, { status: 401 }),
        new HttpResponse("oops", { status: 502 }),
      ],
    });
    renderPage(<LoginPage />);
    const u = await fillAndSubmit();
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Email sau parolă incorectă."));
    await u.click(screen.getByRole("button", { name: "Autentificare" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledTimes(2));
    expect(router.replace).not.toHaveBeenCalled();
  });

  it("opens the slider challenge when the service suspects a bot", async () => {
    serve(BROWSER_API, {
      loginAnswers: [HttpResponse.json({ detail: "Confirmă", code: "recaptcha_challenge_required" }, { status: 403 })],
    });
    renderPage(<LoginPage />);
    await fillAndSubmit();
    expect(await screen.findByText("Confirmă că nu ești robot pentru a continua autentificarea.")).toBeInTheDocument();
    expect(screen.getByText("Verificare de securitate")).toBeInTheDocument();
    expect(toasts.error).not.toHaveBeenCalled();
  });

  it("signs in again with the kept values and the pass once the slider is solved, and starts a fresh slider when it is refused", async () => {
    const suspect = () => HttpResponse.json({ detail: "Confirmă", code: "recaptcha_challenge_required" }, { status: 403 });
    const seen = serve(BROWSER_API, { loginAnswers: [suspect(), suspect()] });
    vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue({
      left: 0, top: 0, width: 300, height: 160, right: 300, bottom: 160, x: 0, y: 0, toJSON: () => ({}),
    } as DOMRect);
    const solve = async () => {
      const handle = await screen.findByTestId("slider-handle");
      await waitFor(() => expect(handle).toHaveAttribute("aria-disabled", "false"));
      fireEvent.pointerDown(handle, { clientX: 22, pointerId: 1 });
      fireEvent.pointerMove(handle, { clientX: 100, pointerId: 1 });
      fireEvent.pointerUp(handle, { clientX: 100, pointerId: 1 });
    };
    renderPage(<LoginPage />);
    await fillAndSubmit("ana@firma.ro", "parola-mea");

    await solve();
    await waitFor(() => expect(seen.login).toHaveLength(2), { timeout: 10_000 });
    expect(seen.login[1]).toMatchObject({ email: "ana@firma.ro", password: "parola-mea", remember_me: false, challenge_pass: "pass-1" });
    await waitFor(() => expect(seen.challenges).toBe(2));

    await solve();
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith("/dashboard"), { timeout: 10_000 });
    expect(seen.login[2]).toMatchObject({ challenge_pass: "pass-2" });
    expect(toasts.success).toHaveBeenCalledWith("Bun venit, Popescu Ana!");
    await waitFor(() => expect(screen.queryByText("Verificare de securitate")).not.toBeInTheDocument());
  });

  it("sends no captcha token inside the desktop program even with the captcha on, and keeps the refresh token", async () => {
    enterDesktop();
    const seen = serve(DESKTOP_API, { captcha: true, loginAnswers: [{ ...full, refresh_token: "ref-1" }] });
    renderPage(<LoginPage />);
    await fillAndSubmit();
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith("/dashboard"));
    expect(seen.login[0]).not.toHaveProperty("recaptcha_token");
    expect(seen.headers[0].get("X-Client-Type")).toBe("desktop");
    expect(localStorage.getItem("lomerp_native_refresh")).toBe("ref-1");
    expect(screen.queryByText(/Protejat de reCAPTCHA/)).not.toBeInTheDocument();
    expect(document.querySelector('script[src*="recaptcha"]')).toBeNull();
  });
});
