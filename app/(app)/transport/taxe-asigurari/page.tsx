import { TollsInsurancePage } from "@/components/transport/taxes/TollsInsurancePage";

export default function Page() {
  return <TollsInsurancePage />;
}
