import { PaymentInstrumentsPage } from "@/components/instruments/PaymentInstrumentsPage";

export default function Page() {
  return <PaymentInstrumentsPage />;
}
