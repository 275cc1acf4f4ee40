import { TaxDeclarationsPage } from "@/components/accounting/TaxDeclarationsPage";

export default function Page() {
  return <TaxDeclarationsPage />;
}
