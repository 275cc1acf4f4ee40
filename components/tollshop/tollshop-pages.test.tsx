import { act, render, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { CONSENT_EVENT, loadAdPixels, reportPurchaseConversion, resetAdPixelsForTests, setTollConsent } from "@/lib/vignette/consent";
import { TollAccountPage } from "./TollAccountPage";
import { ConsentBanner, MarketingScripts } from "./ConsentBanner";
import { MAX_POLLS, POLL_INTERVAL_MS, TollSuccessPage } from "./TollSuccessPage";

const service = startTestService();

const order = (status: string) => ({
  token: "tok-1",
  status,
  country_code: "BG",
  duration_label: "7 zile",
  plate_number: "CB1234AB",
  valid_from: status === "emitted" ? "2027-01-10" : "",
  valid_until: status === "emitted" ? "2027-01-16" : "",
  provider_ref: status === "emitted" ? "BG-1" : "",
  total_price: "15.91",
  currency: "EUR",
});

beforeEach(async () => {
  await resetWorld();
  localStorage.clear();
  document.cookie = "viglang=; max-age=0; path=/";
  resetAdPixelsForTests();
  delete (window as unknown as { fbq?: unknown }).fbq;
  delete (window as unknown as { _fbq?: unknown })._fbq;
  delete (window as unknown as { ttq?: unknown }).ttq;
  document.head.querySelectorAll("script[src]").forEach((s) => s.remove());
});
afterEach(() => {
  vi.useRealTimers();
  window.history.pushState(null, "", "/");
});

function serveOrder(statuses: string[]) {
  let polls = 0;
  service.use(
    http.post(`${BROWSER_API}/public/vignette/account/claim`, () => HttpResponse.json({ detail: "Nu ești conectat." }, { status: 401 })),
    http.get(`${BROWSER_API}/public/vignette/bg/order/tok-1`, () => HttpResponse.json(order(statuses[Math.min(polls++, statuses.length - 1)]))),
  );
  return () => polls;
}

describe("the confirmation page", () => {
  it.each([
    ["paid", "🧾", "Plata a fost primită; vinieta se emite.", false],
    ["pending", "💳", "Plata nu a reușit. Poți încerca din nou.", true],
  ])("polls %s 40 times every 3 s, then stops", async (status, icon, line, payButton) => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const polls = serveOrder([status]);
    window.history.pushState(null, "", "/bulgaria/succes?token=tok-1");
    render(<TollSuccessPage />);
    await waitFor(() => expect(polls()).toBe(1));
    for (let i = 1; i < MAX_POLLS; i++) await act(() => vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS));
    await waitFor(() => expect(polls()).toBe(MAX_POLLS));
    await act(() => vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 3));
    expect(polls()).toBe(MAX_POLLS);
    expect(screen.getByTestId("success-icon")).toHaveTextContent(icon);
    expect(screen.getByText(line)).toBeInTheDocument();
    expect(Boolean(screen.queryByRole("button", { name: "Continuă spre plată" }))).toBe(payButton);
  });

  it("offers the payment at once with reia=1 and shows a failed order without it", async () => {
    serveOrder(["pending"]);
    window.history.pushState(null, "", "/bulgaria/succes?token=tok-1&reia=1");
    const first = render(<TollSuccessPage />);
    expect(await screen.findByRole("button", { name: "Continuă spre plată" })).toBeInTheDocument();
    first.unmount();
    serveOrder(["failed"]);
    render(<TollSuccessPage />);
    expect(await screen.findByText("Plata nu a reușit. Poți încerca din nou.")).toBeInTheDocument();
    await waitFor(() => expect(screen.getByTestId("success-icon")).toHaveTextContent("⏳"));
  });

  it("reports the purchase once per token, however many polls see it paid, and follows only a web checkout address", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const polls = serveOrder(["paid", "paid", "emitted"]);
    loadAdPixels({ fb_enabled: true, fb_pixel_id: "px", tiktok_enabled: false, tiktok_pixel_id: "" });
    window.history.pushState(null, "", "/bulgaria/succes?token=tok-1");
    render(<TollSuccessPage />);
    await act(() => vi.advanceTimersByTimeAsync(POLL_INTERVAL_MS * 2));
    await waitFor(() => expect(polls()).toBe(3));
    expect(await screen.findByText("Vinieta a fost emisă și trimisă pe email.")).toBeInTheDocument();
    expect(screen.getByTestId("success-icon")).toHaveTextContent("✅");
    expect(localStorage.getItem("lom_pixel_purchase:tok-1")).toBe("1");
    const queue = (window as unknown as { fbq: { queue: unknown[][] } }).fbq.queue;
    expect(queue.filter((call) => call[1] === "Purchase")).toEqual([["track", "Purchase", { value: 15.91, currency: "EUR", content_type: "product" }, { eventID: "tok-1" }]]);
  });

  it("shows its failure text when the repay answer is not a web address", async () => {
    serveOrder(["pending"]);
    service.use(http.post(`${BROWSER_API}/public/vignette/bg/order/tok-1/repay`, () => HttpResponse.json({ token: "tok-1", checkout_url: "javascript:alert(1)" })));
    window.history.pushState(null, "", "/bulgaria/succes?token=tok-1&reia=1");
    render(<TollSuccessPage />);
    await userEvent.click(await screen.findByRole("button", { name: "Continuă spre plată" }));
    expect(await screen.findByRole("alert")).toHaveTextContent("Nu am găsit comanda. Verifică linkul din email.");
    expect(window.location.pathname).toBe("/bulgaria/succes");
  });

  it("names a link without a token", async () => {
    window.history.pushState(null, "", "/bulgaria/succes");
    render(<TollSuccessPage />);
    expect(await screen.findByText("Linkul nu conține codul comenzii.")).toBeInTheDocument();
  });
});

describe("the account page", () => {
  it("keeps six digits in the code field and signs in with them", async () => {
    let signedIn = false;
    service.use(
      http.get(`${BROWSER_API}/public/vignette/account/me`, () => (signedIn ? HttpResponse.json({ email: "ana@example.com", phone: "" }) : HttpResponse.json({ detail: "x" }, { status: 401 }))),
      http.post(`${BROWSER_API}/public/vignette/account/request-code`, () => HttpResponse.json({ channel: "sms" })),
      http.post(`${BROWSER_API}/public/vignette/account/verify-code`, async ({ request }) => {
        signedIn = ((await request.json()) as { code: string }).code === "123456";
        return signedIn ? HttpResponse.json({ ok: true }) : HttpResponse.json({ detail: "x" }, { status: 400 });
      }),
      http.get(`${BROWSER_API}/public/vignette/account/orders`, () => HttpResponse.json([{ ...order("failed"), document_url: "", created_at: "2026-12-01T10:00:00Z" }])),
    );
    const user = userEvent.setup();
    render(<TollAccountPage />);
    await user.type(await screen.findByLabelText("Email sau telefon"), "+40722000111");
    await user.click(screen.getByRole("button", { name: "Trimite codul" }));
    expect(await screen.findByText("Ți-am trimis un cod prin SMS.")).toBeInTheDocument();
    const field = screen.getByLabelText("Cod din 6 cifre");
    await user.type(field, "12a345");
    expect(field).toHaveValue("12345");
    expect(screen.getByRole("button", { name: "Intră în cont" })).toBeDisabled();
    await user.type(field, "67");
    expect(field).toHaveValue("123456");
    await user.click(screen.getByRole("button", { name: "Intră în cont" }));
    expect(await screen.findByText("ana@example.com")).toBeInTheDocument();
    expect(screen.getByText("Plată eșuată")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Reia plata" })).toBeInTheDocument();
  });
});

describe("consent and pixels", () => {
  const marketing = (fb: boolean, tiktok: boolean) =>
    service.use(http.get(`${BROWSER_API}/public/vignette/marketing`, () => HttpResponse.json({ fb_enabled: fb, fb_pixel_id: "FB1", tiktok_enabled: tiktok, tiktok_pixel_id: "TT1" })));
  const scripts = () => [...document.head.querySelectorAll("script[src]")].map((s) => (s as HTMLScriptElement).src);

  it("loads nothing when the service switched both pixels off", async () => {
    marketing(false, false);
    render(
      <>
        <ConsentBanner />
        <MarketingScripts />
      </>,
    );
    await userEvent.click(await screen.findByRole("button", { name: "Accept" }));
    await waitFor(() => expect(localStorage.getItem("lom_toll_consent")).toBe("granted"));
    expect(scripts()).toEqual([]);
  });

  it("loads the enabled pixels at once when consent is already granted, once per page", async () => {
    localStorage.setItem("lom_toll_consent", "granted");
    marketing(true, true);
    render(<MarketingScripts />);
    await waitFor(() => expect(scripts()).toHaveLength(2));
    expect(scripts()[0]).toBe("https://connect.facebook.net/en_US/fbevents.js");
    expect(scripts()[1]).toMatch(/^https:\/\/analytics\.tiktok\.com\/i18n\/pixel\/events\.js\?sdkid=TT1/);
    loadAdPixels({ fb_enabled: true, fb_pixel_id: "FB1", tiktok_enabled: true, tiktok_pixel_id: "TT1" });
    expect(scripts()).toHaveLength(2);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("waits for an accept given later, and never loads after a refusal", async () => {
    marketing(true, false);
    render(<MarketingScripts />);
    await act(async () => setTollConsent("denied"));
    await new Promise((r) => setTimeout(r, 0));
    expect(scripts()).toEqual([]);
    await act(async () => setTollConsent("granted"));
    await waitFor(() => expect(scripts()).toEqual(["https://connect.facebook.net/en_US/fbevents.js"]));
  });

  it("speaks the visitor's cookie language in the banner", async () => {
    document.cookie = "viglang=de; path=/";
    render(<ConsentBanner />);
    expect(await screen.findByRole("button", { name: "Akzeptieren" })).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Ablehnen" }));
    expect(localStorage.getItem("lom_toll_consent")).toBe("denied");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("marks a purchase reported before the pixels load, so it is not sent later", () => {
    const seen: string[] = [];
    window.addEventListener(CONSENT_EVENT, () => seen.push("x"));
    reportPurchaseConversion("tok-9", 15.91, "EUR");
    expect(localStorage.getItem("lom_pixel_purchase:tok-9")).toBe("1");
    loadAdPixels({ fb_enabled: true, fb_pixel_id: "FB1", tiktok_enabled: false, tiktok_pixel_id: "" });
    const fbq = (window as unknown as { fbq: { queue: unknown[][] } }).fbq;
    reportPurchaseConversion("tok-9", 15.91, "EUR");
    expect(fbq.queue.map((call) => call[1])).toEqual(["FB1", "PageView"]);
  });
});
