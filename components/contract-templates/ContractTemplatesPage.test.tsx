import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, router, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ContractTemplatesPage } from "./ContractTemplatesPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/auth/test-support")).sonnerMock());

const service = startTestService();

const templates = [
  { id: "t1", name: "NDA reciproc", description: "Confidențialitate", category: "nda", preview_text: "", usage_count: 0, default_variables: {} },
  { id: "t2", name: "Website", description: "", category: "servicii_web", preview_text: "Realizare site", usage_count: 3, default_variables: { "client.denumire": "" } },
];

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
});

describe("the templates page", () => {
  it("asks for a category's list when one is chosen and keeps filtering it by the search", async () => {
    const asked: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/sabloane-contracte`, ({ request }) => {
        asked.push(new URL(request.url).search);
        const category = new URL(request.url).searchParams.get("category");
        return HttpResponse.json({ items: templates.filter((t) => !category || t.category === category) });
      }),
    );
    renderPage(<ContractTemplatesPage />);
    await screen.findByText("NDA reciproc");
    await userEvent.type(screen.getByLabelText("Caută în șabloane"), "SITE");
    expect(screen.queryByText("NDA reciproc")).toBeNull();
    await userEvent.selectOptions(screen.getByLabelText("Categorie"), "nda");
    await screen.findByText("Niciun șablon găsit cu filtrele curente.");
    expect(asked).toEqual(["?is_active=true", "?is_active=true&category=nda"]);
  });

  it("previews a template and starts a contract from it", async () => {
    service.use(http.get(`${BROWSER_API}/sabloane-contracte`, () => HttpResponse.json({ items: templates })));
    renderPage(<ContractTemplatesPage />);
    expect(await screen.findByText("Fără preview disponibil.")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: /Website/ }));
    expect(await screen.findByText("Servicii web • Folosit de 3 ori")).toBeInTheDocument();
    expect(screen.getByText("{{client.denumire}}")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Folosește acest șablon" }));
    expect(toasts.info).toHaveBeenCalledWith('Șablon "Website" selectat — completează datele clientului.');
    await waitFor(() => expect(router.push).toHaveBeenCalledWith("/contracte?template=t2"));
  });
});
