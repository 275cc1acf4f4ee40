import { PublicInvoicePage } from "@/components/public-invoice/PublicInvoicePage";

export default function Page() {
  return <PublicInvoicePage />;
}
