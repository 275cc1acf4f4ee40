import { SampleInvoicePage } from "@/components/public-invoice/SampleInvoicePage";

export default function Page() {
  return <SampleInvoicePage />;
}
