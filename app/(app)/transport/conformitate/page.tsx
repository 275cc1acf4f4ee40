import { TransportCompliancePage } from "@/components/transport/taxes/TransportCompliancePage";

export default function Page() {
  return <TransportCompliancePage />;
}
