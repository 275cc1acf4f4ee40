import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage } from "@/components/auth/test-support";
import { BROWSER_API, DESKTOP_API, enterDesktop, leaveDesktop, resetWorld, startTestService } from "@/lib/api/testing";
import { PublicContractPage } from "./PublicContractPage";

vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());
const segment = vi.hoisted(() => ({ value: "tok-1" }));
vi.mock("@/lib/ui/use-path-segment", () => ({ usePathSegment: () => segment.value }));

const service = startTestService();

const view = (over: Record<string, unknown> = {}) => ({
  name: "Contract web",
  number: "CTR-7",
  issue_date: "2026-11-02",
  valid_until: "2027-11-02",
  status: "sent_to_client",
  fully_signed: false,
  company_name: "Demo SRL",
  client_name: "Alfa SRL",
  ...over,
});

beforeEach(async () => {
  await resetWorld();
  segment.value = "tok-1";
});
afterEach(() => leaveDesktop());

describe("the customer's contract page", () => {
  it("in a browser offers three tabs starting on the digital certificate, and Login client without a portal session", async () => {
    const seen: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/portal/contracte/:token`, ({ request, params }) => {
        seen.push(String(params.token));
        expect(request.headers.get("authorization")).toBeNull();
        return HttpResponse.json(view());
      }),
    );
    renderPage(<PublicContractPage />);
    await screen.findByRole("heading", { name: "Contract web" });
    expect(screen.getByText("CTR-7 • emis 02.11.2026 • valabil până 02.11.2027")).toBeInTheDocument();
    expect(screen.getByTestId("public-badge")).toHaveTextContent("Așteaptă semnătura ta");
    expect(screen.getByRole("link", { name: "Login client" })).toHaveAttribute("href", "/portal/login?next=%2Fportal%2Fcontracte");
    await userEvent.click(screen.getByRole("button", { name: "Semnează contract" }));
    expect(screen.getAllByRole("tab").map((t) => t.textContent)).toEqual(["Cu cert digitalInstant", "Încarc PDF semnat", "Pe ecran (simplă)"]);
    expect(screen.getByRole("tab", { name: /Cu cert digital/ })).toHaveAttribute("aria-selected", "true");
    expect(seen).toEqual(["tok-1"]);
  });

  it("inside the program offers the token first, and a fully signed contract has no sign button", async () => {
    const shell = enterDesktop();
    shell.answer("pkcs11_discover", []);
    localStorage.setItem("portal_client_token", "p");
    service.use(http.get(`${DESKTOP_API}/portal/contracte/tok-1`, () => HttpResponse.json(view())));
    const first = renderPage(<PublicContractPage />);
    await userEvent.click(await screen.findByRole("button", { name: "Semnează contract" }));
    expect(screen.getAllByRole("tab")[0]).toHaveTextContent("Cu tokenul meuRecomandat");
    expect(screen.getAllByRole("tab")[0]).toHaveAttribute("aria-selected", "true");
    expect(screen.queryByRole("link", { name: "Login client" })).toBeNull();
    first.unmount();

    service.use(http.get(`${DESKTOP_API}/portal/contracte/tok-1`, () => HttpResponse.json(view({ status: "fully_signed", fully_signed: true }))));
    renderPage(<PublicContractPage />);
    await screen.findByText("Semnat de ambele părți");
    expect(screen.queryByRole("button", { name: "Semnează contract" })).toBeNull();
    expect(screen.getByRole("link", { name: "Descarcă PDF (semnat de ambele părți)" })).toHaveAttribute("href", `${DESKTOP_API}/portal/contracte/tok-1/download`);
  });

  it.each(["..", ".", "_"])("a token %s from the address reaches no endpoint and shows the invalid link", async (token) => {
    segment.value = token;
    renderPage(<PublicContractPage />);
    expect(await screen.findByText("Link invalid sau expirat. Cere o nouă invitație de la firma emitentă.")).toBeInTheDocument();
  });

  it("a token with a slash stays one encoded path segment", async () => {
    segment.value = "a/../../contracte";
    let path = "";
    service.use(
      http.get(`${BROWSER_API}/portal/contracte/*`, ({ request }) => {
        path = new URL(request.url).pathname;
        return HttpResponse.json({ detail: "Link invalid sau expirat." }, { status: 404 });
      }),
    );
    renderPage(<PublicContractPage />);
    await screen.findByText(/Link invalid sau expirat\. Cere/);
    await waitFor(() => expect(path).toBe("/api/portal/contracte/a%2F..%2F..%2Fcontracte"));
  });
});
