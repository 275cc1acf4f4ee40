import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { DialogHost } from "@/components/ui/dialog-host";
import { BROWSER_API, resetWorld, startTestService } from "@/lib/api/testing";
import { PublicOfferPage } from "./PublicOfferPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const offer = (status: string) => ({
  number: "OF-0001",
  title: "Sistem video",
  subtitle: "",
  issue_date: "2026-12-05",
  valid_until: "2027-01-05",
  status,
  logo_data_uri: null,
  company_name: "Demo Construct SRL",
  client_name: "Alfa Distribution SRL",
  total: "2.675",
  currency: "RON",
});

function serve(status: string, redirect_url: unknown = "javascript:alert(1)") {
  const seen = { actions: [] as unknown[], views: 0 };
  let current = status;
  service.use(
    http.get(`${BROWSER_API}/oferte-publice/:token`, ({ params }) => {
      if (params.token !== "tok 1/x") return HttpResponse.json({ detail: "nu" }, { status: 404 });
      seen.views++;
      return HttpResponse.json(offer(current));
    }),
    http.post(`${BROWSER_API}/oferte-publice/:token/action`, async ({ request }) => {
      seen.actions.push(await request.json());
      current = "rejected";
      return HttpResponse.json({ status: current });
    }),
    http.post(`${BROWSER_API}/oferte-publice/:token/ades/start`, () => HttpResponse.json({ redirect_url })),
  );
  return seen;
}

function open() {
  renderPage(
    <>
      <PublicOfferPage />
      <DialogHost />
    </>,
  );
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  // The token reaches the service as one encoded path segment.
  window.history.pushState({}, "", `/o/${encodeURIComponent("tok 1/x")}`);
});

describe("the public offer page", () => {
  it.each(["accepted", "rejected", "converted_invoice", "converted_contract", "expired", "cancelled"])("a %s offer offers only the preview and the PDF", async (status) => {
    serve(status);
    open();
    await screen.findByRole("heading", { name: "Sistem video" });
    expect(screen.getByRole("button", { name: /Vezi oferta/ })).toBeInTheDocument();
    expect(screen.getByRole("link", { name: /Descarcă PDF/ })).toHaveAttribute("href", `${BROWSER_API}/oferte-publice/tok%201%2Fx/download`);
    expect(screen.queryByRole("button", { name: /Acceptă și semnează/ })).toBeNull();
    expect(screen.queryByRole("button", { name: "Refuză" })).toBeNull();
  });

  it("shows the total rounded half-up and the portal sign-in when no portal session is stored", async () => {
    serve("sent");
    open();
    expect(await screen.findByText("2,68 RON")).toBeInTheDocument();
    expect(screen.getByRole("link", { name: "Login client" })).toHaveAttribute("href", "/portal/login?next=%2Fportal%2Foferte");
  });

  it("asks before refusing and sends the refusal with an empty note", async () => {
    const seen = serve("sent");
    open();
    await userEvent.click(await screen.findByRole("button", { name: "Refuză" }));
    expect(await screen.findByText("Confirmi refuzul ofertei?")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Confirmă" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Oferta a fost refuzată."));
    expect(seen.actions).toEqual([{ action: "reject", note: "" }]);
    expect(await screen.findByText("Refuzată")).toBeInTheDocument();
    expect(screen.queryByRole("button", { name: "Refuză" })).toBeNull();
  });

  it("does not follow a signing redirect that is not an absolute http(s) address", async () => {
    serve("sent", "javascript:alert(document.cookie)");
    open();
    await userEvent.click(await screen.findByRole("button", { name: /Acceptă și semnează/ }));
    await userEvent.click(screen.getByRole("button", { name: "Semnează cu cert digital" }));
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Semnarea a eșuat."));
    expect(window.location.pathname).toBe(`/o/${encodeURIComponent("tok 1/x")}`);
  });

  it("tells an unknown link apart", async () => {
    window.history.pushState({}, "", "/o/other");
    serve("sent");
    open();
    expect(await screen.findByText("Link invalid sau expirat. Cere o nouă invitație de la firma emitentă.")).toBeInTheDocument();
  });
});
