import { PortalInvoicesPage } from "@/components/portal/PortalInvoicesPage";

export default function Page() {
  return <PortalInvoicesPage />;
}
